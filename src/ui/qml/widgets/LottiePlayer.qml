pragma ComponentBehavior: Bound
import QtQuick
import Qt.labs.lottieqt
import Quillomat

// A looping animation that exists only while it is on screen: hidden, it costs nothing.
Item {
    id: player
    property url source
    property real displaySize: 200
    // Animations are drawn on a 200 x 200 canvas.
    readonly property real canvasSize: 200

    implicitWidth: displaySize
    implicitHeight: displaySize

    Loader {
        anchors.centerIn: parent
        active: player.visible && String(player.source) !== ""
        sourceComponent: LottieAnimation {
            source: player.source
            loops: LottieAnimation.Infinite
            autoPlay: true
            scale: player.displaySize / player.canvasSize
            // The shared render thread may freeze an animation on its first frames when it loads
            // while another plays; starting past them keeps it running.
            onStatusChanged: if (status === LottieAnimation.Ready) gotoAndPlay(2)
        }
    }
}
