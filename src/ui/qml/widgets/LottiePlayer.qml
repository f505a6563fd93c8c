import QtQuick

// A looping animation that exists only while it is on screen: hidden, it costs nothing.
Item {
    id: player
    property url source
    property real displaySize: 200
    // Animations are drawn on a 200 x 200 canvas.
    readonly property real canvasSize: 200

    implicitWidth: displaySize
    implicitHeight: displaySize

    // The clip is made with its file: an animation made without one would try to read nothing.
    Loader {
        id: loader
        anchors.centerIn: parent
        active: player.visible && String(player.source) !== ""
        Component.onCompleted: setSource(Qt.resolvedUrl("LottieClip.qml"),
                                         { source: player.source, scale: player.displaySize / player.canvasSize })
    }
    Binding {
        target: loader.item
        property: "scale"
        value: player.displaySize / player.canvasSize
        when: loader.item !== null
    }
}
