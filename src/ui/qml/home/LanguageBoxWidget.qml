import QtQuick
import Quillomat

// One language button: the language's own name; a tap selects it and opens the machine list.
Box {
    id: button
    property int language
    property int appearDelay: 0
    property real textScale: Theme.appTextScale
    readonly property string name: Catalogue.languageName(language)

    objectName: "language_" + name
    decoration: Theme.boxDecorationNormal
    implicitHeight: label.implicitHeight + Theme.infoBoxPadding * 2
    opacity: 0
    scale: 0.6

    Accessible.role: Accessible.Button
    Accessible.name: name
    Accessible.onPressAction: Catalogue.chooseLanguage(language)

    AppText {
        id: label
        objectName: "languageLabel"
        anchors.centerIn: parent
        text: button.name
        textStyle: Theme.headlineLarge
        textScale: button.textScale
    }
    TapHandler {
        onTapped: Catalogue.chooseLanguage(button.language)
    }
    SequentialAnimation {
        running: true
        PauseAnimation { duration: button.appearDelay }
        ParallelAnimation {
            NumberAnimation { target: button; property: "opacity"; to: 1; duration: 300 }
            NumberAnimation { target: button; property: "scale"; to: 1; duration: 300; easing.type: Easing.OutBack }
        }
    }
}
