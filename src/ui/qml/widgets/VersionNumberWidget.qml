import QtQuick
import Quillomat

// The running build's version exactly as the application reports it, in small type; it
// cross-fades in from an empty text.
AppText {
    id: version
    objectName: "versionNumber"
    text: Qt.application.version
    textStyle: ({ size: 12, weight: Font.Normal, color: Theme.fontcolor })
    opacity: 0
    Accessible.role: Accessible.StaticText
    Accessible.name: Catalogue.text("a11yVersion") + " " + text
    NumberAnimation on opacity { to: 0.8; duration: 300; running: version.text !== "" }
}
