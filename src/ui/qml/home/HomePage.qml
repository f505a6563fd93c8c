pragma ComponentBehavior: Bound
import QtQuick
import Quillomat

// The home screen: one button per language, Arabic at the top, English at the bottom,
// appearing one after the other.
ShellScreen {
    id: home
    objectName: "homePage"

    Column {
        anchors.centerIn: parent
        spacing: Theme.infoBoxPadding * 1.5
        Repeater {
            model: Catalogue.homeLanguages()
            LanguageBoxWidget {
                required property int index
                required property int modelData
                language: modelData
                appearDelay: index * 100
                width: Math.min(home.width * 0.55, 520)
            }
        }
    }
}
