import QtQuick
import QtQuick.Layouts
import Quillomat

// The user number dialog's content: the number field, what the number is, and Continue, which
// closes the dialog with the text as typed. Continue waits for an edit that leaves some text,
// even when the dialog opens with a number already in the field.
Item {
    id: content
    property string initialNumber
    property MyDialog dialog: null
    property bool canContinue: false
    implicitHeight: column.implicitHeight

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        spacing: Theme.infoBoxPadding
        GlobalInput {
            id: number
            objectName: "userNumberField"
            Layout.fillWidth: true
            label: Catalogue.text("userNumber")
            initialValue: content.initialNumber
            fieldHeight: 50
            inputHints: Qt.ImhDigitsOnly
            onEdited: text => content.canContinue = text !== ""
            onSubmitted: text => { if (content.canContinue) content.dialog.done(text) }
            Component.onCompleted: field.forceActiveFocus()
        }
        AppText {
            Layout.fillWidth: true
            text: Catalogue.text("userNumberDescription")
            textStyle: Theme.bodyMedium
            color: Theme.secondaryTextColor
        }
        Item { Layout.preferredHeight: Theme.infoBoxPadding }
        AppButton {
            objectName: "userNumberContinue"
            Layout.alignment: Qt.AlignHCenter
            text: Catalogue.text("continueStr")
            enabled: content.canContinue
            opacity: enabled ? 1 : 0.1
            Behavior on opacity { NumberAnimation { duration: 300 } }
            onClicked: content.dialog.done(number.text)
        }
    }
}
