import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillomat

// The mode dialog: the mode's name in the language picked (Arabic first) and its starting value.
// Every keystroke goes straight into the editor's mode; there is no save of its own.
ColumnLayout {
    id: modeView
    objectName: "modeEditor"
    required property SerialEditorState editor
    required property int index
    spacing: Theme.infoBoxPadding

    SerialModeEditorState {
        id: modeState
        editor: modeView.editor
        index: modeView.index
        // The name field starts afresh with each language.
        onSelectedLanguageChanged: nameInput.text = modeState.nameText
    }

    Box {
        Layout.fillWidth: true
        Layout.preferredHeight: languageBlock.implicitHeight + Theme.infoBoxPadding * 2
        decoration: Theme.boxDecorationNormal
        ColumnLayout {
            id: languageBlock
            x: Theme.infoBoxPadding
            y: Theme.infoBoxPadding
            width: parent.width - Theme.infoBoxPadding * 2
            RowLayout {
                Layout.fillWidth: true
                AppText {
                    Layout.fillWidth: true
                    text: Catalogue.text("language")
                }
                ComboBox {
                    objectName: "modeLanguage"
                    model: modeState.languageNames
                    currentIndex: modeState.selectedLanguageIndex
                    font.family: Theme.fontFamily
                    Accessible.role: Accessible.ComboBox
                    Accessible.name: Catalogue.text("language")
                    onActivated: chosen => modeState.selectedLanguageIndex = chosen
                }
            }
            GlobalInput {
                id: nameInput
                objectName: "modeNameInput"
                Layout.fillWidth: true
                label: Catalogue.text("name")
                initialValue: modeState.nameText
                onEdited: text => modeState.setName(text)
            }
        }
    }
    GlobalInput {
        id: valueInput
        objectName: "modeValueInput"
        Layout.fillWidth: true
        label: Catalogue.text("startingValue")
        inputHints: Qt.ImhFormattedNumbersOnly
        // Set once: the field keeps what is typed, even text that is not a number.
        Component.onCompleted: valueInput.text = modeState.startingValueText
        onEdited: text => modeState.setStartingValueText(text)
    }
}
