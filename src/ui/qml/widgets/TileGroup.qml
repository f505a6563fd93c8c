pragma ComponentBehavior: Bound
import QtQuick
import Quillomat

// A centred, wrapping group of tiles, one per entry of `model`, appearing 60 ms apart.
// `textRole` names the entry's text; a tap reports the entry.
Flow {
    id: group
    property var model: []
    // The entry's property that a tile shows; empty: the entry itself as text.
    property string textRole
    property string tileObjectName: "tile"
    // The tiles stay hidden until this turns true, then come in one after the other: a tile
    // that shows must take a tap at once.
    property bool entranceAllowed: true
    signal chosen(var entry)

    readonly property real tileWidth: 260 * Styling.textScale
    readonly property int perRow: Math.max(1, Math.floor((width + spacing) / (tileWidth + spacing)))
    readonly property int rows: Math.ceil(repeater.count / perRow)
    // Centre the rows: Flow has no centring of its own.
    leftPadding: Math.max(0, (width - Math.min(repeater.count, perRow) * (tileWidth + spacing) + spacing) / 2)
    spacing: Theme.infoBoxPadding * 1.5

    Repeater {
        id: repeater
        model: group.model
        ChoiceTile {
            required property var modelData
            required property int index
            objectName: group.tileObjectName
            text: group.textRole ? String(modelData[group.textRole]) : String(modelData)
            appearDelay: index * 60
            entranceAllowed: group.entranceAllowed
            onTapped: group.chosen(modelData)
        }
    }
}
