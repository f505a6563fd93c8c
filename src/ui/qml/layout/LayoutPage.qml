import QtQuick
import Quillomat

// The screen frame around every customer screen: background, bottom bar, and the content
// panel holding the customer screens' navigator on top of both. Everything inside takes the
// frame's text scale and raised-button look from here (Styling), without being told.
Item {
    id: frame
    objectName: "layoutPage"
    Styling.textScale: Theme.frameTextScale
    Styling.framed: true

    HomePageBackGround {
        anchors.fill: parent
    }
    HomePageBottomBar {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        // The strip the home card leaves free at the bottom.
        height: frame.height * (1 - panel.homeShare) / 2
    }
    WidgetViewForChildOnLayout {
        id: panel
        anchors.centerIn: parent
        ShellNavigator {
            anchors.fill: parent
        }
    }
}
