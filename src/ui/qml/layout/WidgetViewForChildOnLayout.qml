import QtQuick
import Quillomat

// The translucent panel that holds the customer screens: an inset card with rounded corners on
// the home screen, the whole window with square corners elsewhere; it changes over 400 ms. Its
// form follows the customer screen on top of the frame's own navigator, so a screen above the
// frame (settings) leaves it as it is.
Box {
    id: panel
    objectName: "contentPanel"
    // The share of the window's width and height the home card takes.
    readonly property real homeShare: 0.86
    readonly property bool homeForm: Router.frameRoute === Routes.Home
    readonly property Item host: parent

    decoration: Theme.boxDecorationView
    color: Qt.rgba(1, 1, 1, 200 / 255)
    radius: homeForm ? Theme.boxDecorationView.radius : 0
    width: host ? host.width * (homeForm ? homeShare : 1) : 0
    height: host ? host.height * (homeForm ? homeShare : 1) : 0

    Behavior on width { NumberAnimation { duration: 400; easing.type: Easing.InOutCubic } }
    Behavior on height { NumberAnimation { duration: 400; easing.type: Easing.InOutCubic } }
    Behavior on radius { NumberAnimation { duration: 400 } }
}
