import QtQuick
import QtQuick.Controls.Basic
import Quillomat

// The navigator inside the screen frame: every customer screen, changing with a 300 ms
// fade-through (out, then in while growing slightly), the same both ways.
RouterStackView {
    id: shell
    objectName: "shellNavigator"
    clip: true

    // Customer screens by route; the ones still to be written show their title only.
    readonly property var screens: ({
        "Routes.home": Qt.resolvedUrl("../home/HomePage.qml"),
        "Routes.machines": Qt.resolvedUrl("../machines/MachinesPage.qml"),
        "Routes.machineStartingMode": Qt.resolvedUrl("../starting_mode/StartingMachineModePage.qml"),
        "Routes.orderContactPage": Qt.resolvedUrl("../contact/ContactOrderPage.qml"),
        "Routes.closeDoorPage": Qt.resolvedUrl("../close_machine/CloseMachineDoorPage.qml"),
        "Routes.paymentPage": Qt.resolvedUrl("../payment/PaymentPage.qml"),
        "Routes.paymentCompletePage": Qt.resolvedUrl("../completion/PaymentCompletePage.qml")
    })
    readonly property url placeholder: Qt.resolvedUrl("PlaceholderScreen.qml")
    readonly property url shellPage: Qt.resolvedUrl("ShellPage.qml")

    desiredPages: function () {
        return Router.pages(1).map(page => ({
            key: page.key,
            url: shell.shellPage,
            properties: { routeState: page, screenUrl: shell.screens[page.route] || shell.placeholder }
        }))
    }

    readonly property int fadeOut: 90
    readonly property int fadeIn: 210

    component FadeThroughIn: Transition {
        SequentialAnimation {
            PropertyAction { property: "opacity"; value: 0 }
            PauseAnimation { duration: shell.fadeOut }
            ParallelAnimation {
                NumberAnimation { property: "opacity"; from: 0; to: 1; duration: shell.fadeIn; easing.type: Easing.OutCubic }
                NumberAnimation { property: "scale"; from: 0.92; to: 1; duration: shell.fadeIn; easing.type: Easing.OutCubic }
            }
        }
    }
    component FadeThroughOut: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: shell.fadeOut; easing.type: Easing.InCubic }
    }

    pushEnter: FadeThroughIn {}
    popEnter: FadeThroughIn {}
    replaceEnter: FadeThroughIn {}
    pushExit: FadeThroughOut {}
    popExit: FadeThroughOut {}
    replaceExit: FadeThroughOut {}
}
