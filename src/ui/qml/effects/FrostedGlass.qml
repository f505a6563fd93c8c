import QtQuick
import Qt5Compat.GraphicalEffects

// A live, blurred copy of `source` (an item of the same window, drawn where this item lies over
// it): the frosted glass under a dialog's veil. It exists only as long as its owner does.
Item {
    id: glass
    property Item source: null
    property real radius: 32

    ShaderEffectSource {
        id: copy
        anchors.fill: parent
        sourceItem: glass.source
        sourceRect: glass.source ? glass.mapToItem(glass.source, 0, 0, glass.width, glass.height) : Qt.rect(0, 0, 0, 0)
        live: true
        visible: false
    }
    FastBlur {
        objectName: "frostedBlur"
        anchors.fill: parent
        visible: glass.source !== null
        source: copy
        radius: glass.radius
    }
}
