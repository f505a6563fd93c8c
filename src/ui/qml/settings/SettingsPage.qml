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
        x: Theme.infoBoxPadding * 2
        y: Theme.infoBoxPadding * 2
        title: Catalogue.text("settings")
    }
}
