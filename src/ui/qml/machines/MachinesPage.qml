import QtQuick
import Quillomat

// The machine list. Until the list of machines is built here, it shows its title and the
// empty-list animation.
ShellScreen {
    id: screen
    objectName: "machinesPage"

    NavigationTitle {
        id: title
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: Theme.infoBoxPadding * 2
        title: Catalogue.text("localAvailableMachines")
    }
    EmptyWidget {
        anchors.centerIn: parent
        displaySize: 300
    }
}
