import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillomat

// The access code form. The code is masked as it is typed and never shown; the Enter key in
// the field does nothing, only the button sends.
ColumnLayout {
    id: form
    objectName: "accessCodeForm"
    required property SettingsPageState page
    spacing: Theme.infoBoxPadding

    AppText {
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        text: Catalogue.text("toAccessThisPagePleaseEnterTheAccessCode")
        textStyle: Theme.titleMedium
    }
    TextField {
        id: code
        objectName: "accessCodeField"
        Layout.fillWidth: true
        Layout.preferredHeight: 40
        echoMode: TextInput.Password
        inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
        color: Theme.fontcolor
        font.family: Theme.fontFamily
        font.pixelSize: Math.round(Theme.textField.hintSize * Theme.appTextScale)
        leftPadding: 12
        rightPadding: 12
        Accessible.role: Accessible.EditableText
        Accessible.name: Catalogue.text("accessCode")
        Accessible.passwordEdit: true
        background: Rectangle {
            radius: Theme.textField.radius
            color: Theme.backgroundColor
            border.width: code.activeFocus ? Theme.textField.focusedWidth : 1
            border.color: code.activeFocus ? Theme.textField.focusedBorder : Theme.textField.border
        }
    }
    AppButton {
        objectName: "accessCodeEnter"
        Layout.fillWidth: true
        text: Catalogue.text("enter")
        enabled: !form.page.checkingCode
        onClicked: form.page.login(code.text)
    }
    AppButton {
        objectName: "accessCodeMakeOrder"
        look: Theme.outlinedButton
        Layout.fillWidth: true
        text: Catalogue.text("makeOrder")
        onClicked: Router.go("/")
    }
}
