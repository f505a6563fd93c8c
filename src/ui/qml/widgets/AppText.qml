import QtQuick
import Quillomat

// Text in one of the theme's styles, at the text scale in force where it is shown.
Text {
    property var textStyle: Theme.bodyMedium
    property real textScale: Theme.appTextScale

    font.family: Theme.fontFamily
    font.pixelSize: Math.round(textStyle.size * textScale)
    font.weight: textStyle.weight
    color: textStyle.color !== undefined ? textStyle.color : Theme.fontcolor
    wrapMode: Text.WordWrap
}
