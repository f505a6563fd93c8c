import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillomat

// A labelled text field. The caller reads and sets `text` (the controller) or gives an
// `initialValue`; no validation, no required mark.
ColumnLayout {
    id: input
    property alias text: field.text
    property string initialValue
    property string label
    property string hint
    property bool readOnly: false
    // Off where a control around the input already says the label.
    property bool labelAnnounced: true
    property real fieldHeight: 40
    // What the field takes, for the on-screen keyboard's layout (Qt.ImhDigitsOnly: the digits,
    // Qt.ImhDialableCharactersOnly: the dial pad, ...). No field ever gets word prediction: a
    // public screen must not suggest what the last person typed.
    property int inputHints: Qt.ImhNone
    readonly property alias field: field

    signal edited(string text)
    signal submitted(string text)

    spacing: 6

    AppText {
        Layout.fillWidth: true
        visible: input.label !== ""
        text: input.label
        announced: input.labelAnnounced
        textStyle: Theme.labelMedium
    }
    TextField {
        id: field
        Layout.fillWidth: true
        Layout.preferredHeight: input.fieldHeight
        text: input.initialValue
        readOnly: input.readOnly
        inputMethodHints: input.inputHints | Qt.ImhNoPredictiveText
        placeholderText: input.hint
        placeholderTextColor: Qt.rgba(0.03, 0, 0.05, 0.6)
        color: Theme.fontcolor
        font.family: Theme.fontFamily
        font.pixelSize: Math.round(Theme.textField.hintSize * Styling.textScale)
        leftPadding: 12
        rightPadding: 12
        Accessible.role: Accessible.EditableText
        Accessible.name: input.label !== "" ? input.label : input.hint
        background: Rectangle {
            radius: Theme.textField.radius
            color: Theme.backgroundColor
            border.width: field.activeFocus ? Theme.textField.focusedWidth : 1
            border.color: field.activeFocus ? Theme.textField.focusedBorder : Theme.textField.border
        }
        onTextEdited: input.edited(text)
        onAccepted: input.submitted(text)
    }
}
