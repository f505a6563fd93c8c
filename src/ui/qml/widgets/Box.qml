import QtQuick
import Quillomat

// A white rounded box in one of the named decorations, with its soft shadow when it has one.
Item {
    id: box
    property BoxDecoration decoration: Theme.boxDecorationNormal
    property color color: Theme.backgroundColor
    property real radius: decoration.radius
    property color shadowColor: Theme.shadowColor
    default property alias content: surface.data

    Shadow {
        objectName: "boxShadow"
        anchors.fill: parent
        visible: box.decoration.shadow
        radius: box.radius
        color: box.shadowColor
    }
    Rectangle {
        id: surface
        anchors.fill: parent
        radius: box.radius
        color: box.color
        border.width: box.decoration.borderWidth
        border.color: box.decoration.borderColor
    }
}
