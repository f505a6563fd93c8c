import QtQuick
import QtQuick.Controls.Basic
import Quillomat

// The root navigator: the screen frame with every customer screen in it, and above it the
// settings screen and the error page. Its pages change with the toolkit's default transition.
RouterStackView {
    id: root
    objectName: "rootNavigator"

    readonly property var screens: ({
        "Routes.settings": Qt.resolvedUrl("../settings/SettingsPage.qml")
    })
    readonly property url frame: Qt.resolvedUrl("../layout/LayoutPage.qml")
    readonly property url errorPage: Qt.resolvedUrl("ErrorPage.qml")

    desiredPages: function () {
        const pages = []
        // The frame stays one page however the customer screens inside it change.
        if (Router.pages(1).length > 0)
            pages.push({ key: "frame", url: root.frame, properties: {} })
        for (const page of Router.pages(0))
            pages.push({ key: page.key, url: page.error ? root.errorPage : root.screens[page.route],
                         properties: { routeState: page } })
        return pages
    }
}
