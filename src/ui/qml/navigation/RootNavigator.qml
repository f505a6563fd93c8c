import QtQuick
import Quillomat

// The root navigator: the screen frame with every customer screen in it, and above it the
// settings screen and the error page. Its pages change with the toolkit's default transition.
RouterStackView {
    id: root
    objectName: "rootNavigator"

    readonly property url frame: Qt.resolvedUrl("../layout/LayoutPage.qml")

    // The screen above the frame: the file its route names in the route table; the error page
    // for a location without a route.
    function screenFor(screen: string): url {
        return Qt.resolvedUrl(screen.length > 0 ? "../" + screen : "ErrorPage.qml")
    }

    function desiredPages() {
        const pages = new Array()
        // The frame stays one page however the customer screens inside it change.
        if (Router.pages(Navigator.Home).length > 0)
            pages.push({ key: "frame", url: root.frame, properties: {} })
        for (const page of Router.pages(Navigator.Main))
            pages.push({ key: page.key, url: root.screenFor(page.screen), properties: { routeState: page } })
        return pages
    }
}
