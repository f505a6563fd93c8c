pragma ComponentBehavior: Bound
import QtQuick
import Quillomat

// The red cross that closes a dialog or a toast. It takes the press for itself, so a press on
// it never reaches what lies below (a dialog's veil, for a toast above a dialog).
Item {
    id: cross
    property color color: Theme.redErrorColor
    property real size: 28
    property string accessibleName: Catalogue.text("close")
    signal clicked()

    width: size
    height: size
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.onPressAction: cross.clicked()

    Repeater {
        model: [45, -45]
        Rectangle {
            required property int modelData
            anchors.centerIn: parent
            width: cross.size * 0.75
            height: Math.max(2, cross.size / 9)
            radius: height / 2
            rotation: modelData
            color: cross.color
        }
    }
    MouseArea {
        anchors.fill: parent
        anchors.margins: -cross.size / 4
        onClicked: cross.clicked()
    }
}
