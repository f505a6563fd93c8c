import QtQuick
import Quillomat

// The machine list. Until the list of machines is built here, it shows its title and the
// empty-list animation.
ShellScreen {
    id: screen
    objectName: "machinesPage"

    NavigationTitle {
        id: title
        x: Theme.infoBoxPadding * 2
        y: Theme.infoBoxPadding * 2
        title: Catalogue.text("localAvailableMachines")
        textScale: screen.textScale
    }
    EmptyWidget {
        anchors.centerIn: parent
        displaySize: 300
    }
}
