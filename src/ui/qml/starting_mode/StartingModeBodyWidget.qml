import QtQuick
import Quillomat

// The mode tiles of the order's machine, named in the chosen language; a tap records the mode
// and opens the contact screen.
Item {
    id: body
    property OrderProvider orderProvider: null
    property bool entranceAllowed: true

    NavigationTitle {
        id: title
        // Anchored, not placed by x: a mirrored screen puts it on the right.
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: Theme.infoBoxPadding * 2
        anchors.rightMargin: Theme.infoBoxPadding * 2
        y: Theme.infoBoxPadding * 2
        title: Catalogue.text("selectYourLaunchingMode")
    }
    Flickable {
        id: area
        anchors.top: title.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: Theme.infoBoxPadding * 2
        contentHeight: tiles.height
        TileGroup {
            id: tiles
            objectName: "modeTiles"
            width: parent.width
            y: Math.max(0, (area.height - height) / 2)
            tileObjectName: "modeTile"
            entranceAllowed: body.entranceAllowed
            // [{index, title, startingValue}], titled in the chosen language.
            model: body.orderProvider ? body.orderProvider.modeTiles : []
            textRole: "title"
            onChosen: tile => body.orderProvider.chooseMode(tile.index)
        }
    }
}
