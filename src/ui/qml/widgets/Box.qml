import QtQuick
import Quillomat

// A white rounded box in one of the named decorations. The soft shadow is drawn as a few
// faint rings: no shader, nothing to redraw while the box stands still.
Item {
    id: box
    property var decoration: Theme.boxDecorationNormal
    property color color: Theme.backgroundColor
    property real radius: decoration.radius
    default property alias content: surface.data

    Repeater {
        model: box.decoration.shadow ? 4 : 0
        Rectangle {
            required property int index
            readonly property real spread: (index + 1) * Theme.shadowBlur / 8
            anchors.fill: parent
            anchors.margins: -spread
            anchors.topMargin: -spread + 2
            radius: box.radius + spread
            color: "transparent"
            border.width: Theme.shadowBlur / 8
            border.color: Theme.shadowColor
        }
    }
    Rectangle {
        id: surface
        anchors.fill: parent
        radius: box.radius
        color: box.color
        border.width: box.decoration.borderWidth !== undefined ? box.decoration.borderWidth : 0
        border.color: box.decoration.border !== undefined ? box.decoration.border : "transparent"
    }
}
