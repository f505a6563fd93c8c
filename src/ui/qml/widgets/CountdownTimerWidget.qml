import QtQuick
import Quillomat

// Counts `duration` down in whole seconds: "00:10", "00:09" ... "00:00". Each tick swells the
// time to 105 % and back; the bar under it fills from the left as the time runs out.
Column {
    id: countdown
    objectName: "countdownTimer"
    // Milliseconds to count down.
    property int duration: 10000
    // One tick; tests shorten it.
    property int tickInterval: 1000
    property real textScale: Theme.appTextScale

    readonly property int totalSeconds: Math.floor(duration / 1000)
    property int remainingSeconds: totalSeconds
    property real pulse: 0
    readonly property real progress: totalSeconds > 0 ? 1 - remainingSeconds / totalSeconds : 1
    readonly property string timeText: formatDuration(remainingSeconds)

    // Hours only when there are any: "00:10", "01:05:09". Plain ASCII digits in every language.
    function formatDuration(seconds) {
        const two = n => String(n).padStart(2, "0")
        const hours = Math.floor(seconds / 3600)
        const minutes = Math.floor(seconds / 60) - hours * 60
        const rest = seconds - Math.floor(seconds / 60) * 60
        return hours < 1 ? two(minutes) + ":" + two(rest) : two(hours) + ":" + two(minutes) + ":" + two(rest)
    }

    spacing: 10

    Accessible.role: Accessible.ProgressBar
    Accessible.name: timeText

    AppText {
        id: time
        objectName: "countdownText"
        anchors.horizontalCenter: parent.horizontalCenter
        text: countdown.timeText
        textStyle: ({ size: 40, weight: Font.Bold })
        textScale: countdown.textScale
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
            width: parent.width * countdown.progress
            height: parent.height
            radius: parent.radius
            color: Theme.brandBlue
            Behavior on width {
                NumberAnimation { duration: 250 }
            }
        }
    }

    Timer {
        id: ticker
        interval: countdown.tickInterval
        repeat: true
        running: true
        onTriggered: {
            if (countdown.remainingSeconds < 1) {
                stop()
                return
            }
            countdown.remainingSeconds -= 1
            pulseAnimation.restart()
        }
    }
    SequentialAnimation {
        id: pulseAnimation
        NumberAnimation { target: countdown; property: "pulse"; from: 0; to: 1; duration: 300 }
        NumberAnimation { target: countdown; property: "pulse"; from: 1; to: 0; duration: 300 }
    }
}
