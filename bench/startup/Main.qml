import QtQuick

// As little as a Qt Quick window can show: the console's cost is measured against this.
Window {
    width: 1280
    height: 800
    visible: true
    color: "white"
    title: "Quillomat bench"

    Text {
        anchors.centerIn: parent
        text: "Quillomat"
        font.pixelSize: 32
    }
}
