import QtQuick
import Quillomat

// The screen frame around every customer screen: background, bottom bar, and the content
// panel holding the customer screens' navigator on top of both.
Item {
    id: frame
    objectName: "layoutPage"

    HomePageBackGround {
        anchors.fill: parent
    }
    HomePageBottomBar {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }
    WidgetViewForChildOnLayout {
        anchors.centerIn: parent
        ShellNavigator {
            anchors.fill: parent
        }
    }
}
