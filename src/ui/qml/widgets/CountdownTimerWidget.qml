import QtQuick
import Quillomat

// The countdown of `duration` milliseconds in whole seconds, "00:10" down to "00:00": each tick
// swells the time to 105 % and back, and the bar under it fills from the left as time runs out.
Column {
    id: countdown
    objectName: "countdownTimer"
    property alias duration: timer.duration
    property real pulse: 0
    readonly property alias timer: timer

    spacing: 10
    Accessible.role: Accessible.ProgressBar
    Accessible.name: timer.text

    CountdownTimer {
        id: timer
        objectName: "countdownClock"
        onTicked: pulseAnimation.restart()
    }

    AppText {
        id: time
        announced: false // the progress bar around it says the time
        objectName: "countdownText"
        anchors.horizontalCenter: parent.horizontalCenter
        text: timer.text
        textStyle: TextStyle { size: 40; weight: Font.Bold; color: Theme.fontcolor }
        font.family: "monospace"
        scale: 1 + 0.05 * countdown.pulse
    }
    Rectangle {
        objectName: "countdownTrack"
        width: countdown.width
        height: 6
        radius: 3
        color: Theme.dividerColor
        Rectangle {
            objectName: "countdownFill"
            width: parent.width * timer.progress
            height: parent.height
            radius: parent.radius
            color: Theme.brandBlue
            Behavior on width {
                NumberAnimation { duration: 250 }
            }
        }
    }
    SequentialAnimation {
        id: pulseAnimation
        NumberAnimation { target: countdown; property: "pulse"; from: 0; to: 1; duration: 300 }
        NumberAnimation { target: countdown; property: "pulse"; from: 1; to: 0; duration: 300 }
    }
}
