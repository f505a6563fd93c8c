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
        font.pixelSize: Math.round(Theme.textField.hintSize * Styling.textScale)
        leftPadding: 12
        rightPadding: 12
        Accessible.role: Accessible.EditableText
        // The field tells assistive technology it is a password by its echo mode; saying so again
        // through Accessible.passwordEdit makes Qt 6.4 drop the field's name.
        Accessible.name: Catalogue.text("accessCode")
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
    LookButton {
        objectName: "accessCodeMakeOrder"
        Layout.fillWidth: true
        text: Catalogue.text("makeOrder")
        onClicked: Router.home()
    }
}
