import QtQuick
import Quillomat

// The navigator inside the screen frame: every customer screen, changing with a 300 ms
// fade-through (out, then in while growing slightly), the same both ways.
RouterStackView {
    id: shell
    objectName: "shellNavigator"
    clip: true

    readonly property url shellPage: Qt.resolvedUrl("ShellPage.qml")

    // The customer screen of a page: the file its route names in the route table.
    function screenFor(screen: string): url {
        return Qt.resolvedUrl(screen.length > 0 ? "../" + screen : "PlaceholderScreen.qml")
    }

    function desiredPages() {
        const pages = new Array()
        for (const page of Router.pages(Navigator.Home))
            pages.push({ key: page.key, url: shell.shellPage,
                         properties: { routeState: page, screenUrl: shell.screenFor(page.screen) } })
        return pages
    }

    // Out in 90 ms, then in over 210 ms: 300 ms in all.
    component FadeThroughIn: Transition {
        id: enter
        readonly property int outMs: 90
        readonly property int inMs: 210
        SequentialAnimation {
            PropertyAction { property: "opacity"; value: 0 }
            PauseAnimation { duration: enter.outMs }
            ParallelAnimation {
                NumberAnimation { property: "opacity"; from: 0; to: 1; duration: enter.inMs; easing.type: Easing.OutCubic }
                NumberAnimation { property: "scale"; from: 0.92; to: 1; duration: enter.inMs; easing.type: Easing.OutCubic }
            }
        }
    }
    component FadeThroughOut: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 90; easing.type: Easing.InCubic }
    }

    pushEnter: FadeThroughIn {}
    popEnter: FadeThroughIn {}
    replaceEnter: FadeThroughIn {}
    pushExit: FadeThroughOut {}
    popExit: FadeThroughOut {}
    replaceExit: FadeThroughOut {}
}
