import QtQuick
import Quillomat

// The root navigator: the screen frame with every customer screen in it, and above it the
// settings screen and the error page. Its pages change with the toolkit's default transition.
RouterStackView {
    id: root
    objectName: "rootNavigator"

    readonly property url frame: Qt.resolvedUrl("../layout/LayoutPage.qml")

    // The screen above the frame for a route; the error page for a location without one.
    function screenFor(route: int): url {
        switch (route) {
        case Routes.Settings: return Qt.resolvedUrl("../settings/SettingsPage.qml")
        default: return Qt.resolvedUrl("ErrorPage.qml")
        }
    }

    function desiredPages() {
        const pages = new Array()
        // The frame stays one page however the customer screens inside it change.
        if (Router.pages(Navigator.Home).length > 0)
            pages.push({ key: "frame", url: root.frame, properties: {} })
        for (const page of Router.pages(Navigator.Main))
            pages.push({ key: page.key, url: root.screenFor(page.route), properties: { routeState: page } })
        return pages
    }
}
