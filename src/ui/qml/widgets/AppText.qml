import QtQuick
import Quillomat

// Text in one of the theme's styles, at the text scale in force where it is shown: it takes the
// scale from its ancestors (Styling.textScale), so nobody passes it. Assistive technology reads
// its words as they show, markup left out; a control that already says them (a button's label)
// turns that off, so nothing is read twice.
//
// Plain text unless a view asks otherwise: most of what shows comes from outside (machine and mode
// names, order numbers, errors that echo what a customer typed), and as markup an "<img>" in it
// would make the kiosk fetch any address and cover the screen with the picture. A view that
// styles our own text escapes what it puts inside (JourneyTexts.escaped).
Text {
    property TextStyle textStyle: Theme.bodyMedium
    property bool announced: true

    Accessible.role: Accessible.StaticText
    Accessible.name: textFormat === Text.PlainText ? text : JourneyTexts.plainOf(text)
    Accessible.ignored: !announced || text === ""

    font.family: Theme.fontFamily
    font.pixelSize: Math.round(textStyle.size * Styling.textScale)
    font.weight: textStyle.weight
    color: textStyle.color
    wrapMode: Text.WordWrap
    textFormat: Text.PlainText
    // Said rather than left to the text's own letters, so that mirroring turns it: a Latin name
    // or a price on an Arabic screen lines up with the Arabic lines around it.
    horizontalAlignment: Text.AlignLeft
}
