import QtQuick
import Quillomat

// The soft shadow of a rounded box: a picture blurred once per shape and colour (ShadowImages)
// and stretched to the box, so it costs nothing while the box stands still or changes size.
// Place it in the box's parent, below the box, and fill the box with it.
BorderImage {
    id: shadow
    property real radius: 20
    property int blur: Theme.shadowBlur
    property color color: Theme.shadowColor
    property real offsetY: 0

    readonly property int roundedRadius: Math.round(radius)
    readonly property int slice: roundedRadius + 2 * blur

    anchors.margins: -blur
    anchors.topMargin: -blur + offsetY
    anchors.bottomMargin: -blur - offsetY
    // The colour's hex digits without "#", which would end the address.
    source: "image://shadow/" + roundedRadius + "/" + blur + "/" + String(color).slice(1)
    // A box smaller than two corners (a pill-shaped button) takes each half from its own side
    // of the picture: the corners stay whole, only the straight middle goes.
    border.left: Math.min(slice, Math.floor(width / 2))
    border.right: Math.min(slice, Math.floor(width / 2))
    border.top: Math.min(slice, Math.floor(height / 2))
    border.bottom: Math.min(slice, Math.floor(height / 2))
    smooth: true
    cache: true
}
