import QtQuick
import Quillomat

// The machine list: a tile per machine a customer may choose now (active and idle, in list
// order). While the list reloads from the backend the loading indicator takes the tiles' place;
// the two cross-fade. No machine: an empty body.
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

    Item {
        id: body
        anchors.top: title.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: Theme.infoBoxPadding * 2

        MainLoadingWidget {
            objectName: "machinesLoading"
            anchors.fill: parent
            opacity: SerialProvider.loadingSerials ? 1 : 0
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: 250 } }
        }
        Flickable {
            anchors.fill: parent
            contentHeight: tiles.height
            opacity: SerialProvider.loadingSerials ? 0 : 1
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: 250 } }
            TileGroup {
                id: tiles
                objectName: "machineTiles"
                width: parent.width
                y: Math.max(0, (body.height - height) / 2)
                tileObjectName: "machineTile"
                entranceAllowed: screen.pageIn
                // A new list builds the tiles anew, with their entrance.
                model: SerialProvider.availableSerialDevices
                textRole: "serialName"
                onChosen: machine => Router.toStartingModes(JourneyTexts.machineJson(machine))
            }
        }
    }
}
