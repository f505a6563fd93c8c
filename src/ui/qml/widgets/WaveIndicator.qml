pragma ComponentBehavior: Bound
import QtQuick
import Quillomat

// A row of bars rising and falling in a wave, one cycle every 3 s. One animation drives all
// bars, and only while the indicator is actually on screen.
Item {
    id: wave
    property real barWidth: 8
    property real maxHeight: 40
    property color color: Theme.brandBlue
    property real phase
    readonly property int bars: 5

    implicitWidth: bars * barWidth * 2
    implicitHeight: maxHeight

    Accessible.role: Accessible.ProgressBar
    Accessible.name: Catalogue.text("loading")

    NumberAnimation on phase {
        from: 0
        to: 1
        duration: 3000
        loops: Animation.Infinite
        running: wave.visible
    }
    Row {
        anchors.centerIn: parent
        spacing: wave.barWidth
        Repeater {
            model: wave.bars
            Rectangle {
                required property int index
                width: wave.barWidth
                height: wave.maxHeight * (0.35 + 0.65 * Math.abs(Math.sin((wave.phase * 2 - index / wave.bars) * Math.PI)))
                anchors.verticalCenter: parent.verticalCenter
                radius: width / 2
                color: wave.color
            }
        }
    }
}
