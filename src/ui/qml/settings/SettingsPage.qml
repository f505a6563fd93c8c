import QtQuick
import Quillomat

// The settings screen, above the frame at the application's text scale. Its sections come with
// the settings work; here it has its title row.
Rectangle {
    id: screen
    objectName: "settingsPage"
    property var routeState: ({})
    color: Theme.backgroundColor

    NavigationTitle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: Theme.infoBoxPadding * 2
        title: Catalogue.text("settings")
    }
}
