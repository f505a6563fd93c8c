import QtQuick

// Moves an item in a little from the left while it fades in, once, when it is created.
SequentialAnimation {
    id: slide
    property Item item
    property Translate shift
    property int delay: 0
    running: true
    PropertyAction { target: slide.item; property: "opacity"; value: 0 }
    PauseAnimation { duration: slide.delay }
    ParallelAnimation {
        NumberAnimation { target: slide.item; property: "opacity"; from: 0; to: 1; duration: 250 }
        NumberAnimation { target: slide.shift; property: "x"; from: -16; to: 0; duration: 250; easing.type: Easing.OutCubic }
    }
}
