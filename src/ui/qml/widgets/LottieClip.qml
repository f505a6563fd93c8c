import QtQuick
import Qt.labs.lottieqt

// One looping animation file, given its source when it is made (LottiePlayer).
LottieAnimation {
    loops: LottieAnimation.Infinite
    autoPlay: true
    // The shared render thread may freeze an animation on its first frames when it loads while
    // another plays; starting past them keeps it running.
    onStatusChanged: if (status === LottieAnimation.Ready) gotoAndPlay(2)
}
