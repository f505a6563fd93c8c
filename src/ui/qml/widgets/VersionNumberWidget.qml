import QtQuick
import Quillomat

// The running build's version exactly as the application reports it, in small type at the text
// scale in force; it cross-fades in from an empty text.
AppText {
    id: version
    objectName: "versionNumber"
    text: Qt.application.version
    textStyle: Theme.versionText
    wrapMode: Text.NoWrap
    opacity: 0
    Accessible.role: Accessible.StaticText
    Accessible.name: Catalogue.text("versionLine", text)
    NumberAnimation {
        target: version
        property: "opacity"
        to: 0.8
        duration: 300
        running: version.text !== ""
    }
}
