import QtQuick
import Quillomat

// One language button: the language's own name; a tap selects it and opens the machine list.
Box {
    id: button
    // A Languages value.
    property int language
    property int appearDelay: 0
    readonly property string name: Catalogue.languageName(language)

    function choose() {
        Router.toMachines(language)
    }

    objectName: "language_" + name
    decoration: Theme.boxDecorationNormal
    implicitHeight: label.implicitHeight + Theme.infoBoxPadding * 2
    opacity: 0
    scale: 0.6

    Accessible.role: Accessible.Button
    Accessible.name: name
    Accessible.onPressAction: choose()

    AppText {
        id: label
        objectName: "languageLabel"
        anchors.centerIn: parent
        width: Math.min(implicitWidth, button.width - Theme.infoBoxPadding * 2)
        text: button.name
        announced: false
        textStyle: Theme.headlineLarge
        wrapMode: Text.NoWrap
        elide: Text.ElideRight
    }
    TapHandler {
        onTapped: button.choose()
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
