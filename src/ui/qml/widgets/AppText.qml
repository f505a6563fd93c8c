import QtQuick
import Quillomat

// Text in one of the theme's styles, at the text scale in force where it is shown: it takes the
// scale from its ancestors (Styling.textScale), so nobody passes it.
Text {
    property TextStyle textStyle: Theme.bodyMedium

    font.family: Theme.fontFamily
    font.pixelSize: Math.round(textStyle.size * Styling.textScale)
    font.weight: textStyle.weight
    color: textStyle.color
    wrapMode: Text.WordWrap
}
