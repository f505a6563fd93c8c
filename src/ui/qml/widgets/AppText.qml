import QtQuick
import Quillomat

// Text in one of the theme's styles, at the text scale in force where it is shown: it takes the
// scale from its ancestors (Styling.textScale), so nobody passes it. Assistive technology reads
// its words as they show, markup left out; a control that already says them (a button's label)
// turns that off, so nothing is read twice.
Text {
    property TextStyle textStyle: Theme.bodyMedium
    property bool announced: true

    Accessible.role: Accessible.StaticText
    Accessible.name: textFormat === Text.PlainText ? text : text.replace(/<[^>]+>/g, "")
    Accessible.ignored: !announced || text === ""

    font.family: Theme.fontFamily
    font.pixelSize: Math.round(textStyle.size * Styling.textScale)
    font.weight: textStyle.weight
    color: textStyle.color
    wrapMode: Text.WordWrap
}
