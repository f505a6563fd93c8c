import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillomat

// The access code form. The code is masked as it is typed and never shown; the Enter key in
// the field does nothing, only the button sends. The field forgets the code as soon as it is
// sent, whatever the answer: the next person at the screen finds nothing to send again. An
// inactive device shows who it is above the form, for the operator who activates it.
ColumnLayout {
    id: form
    objectName: "accessCodeForm"
    required property SettingsPageState page
    spacing: Theme.infoBoxPadding

    ColumnLayout {
        objectName: "inactiveDeviceIdentity"
        Layout.fillWidth: true
        Layout.bottomMargin: Theme.infoBoxPadding
        visible: !form.page.deviceActive && form.page.deviceId !== ""
        spacing: 6
        RowLayout {
            Layout.fillWidth: true
            AppText {
                Layout.fillWidth: true
                text: Catalogue.text("deviceId")
                textStyle: Theme.titleMedium
            }
            AppText {
                objectName: "inactiveDeviceId"
                text: form.page.deviceId
            }
        }
        RowLayout {
            Layout.fillWidth: true
            AppText {
                Layout.fillWidth: true
                text: Catalogue.text("deviceName")
                textStyle: Theme.titleMedium
            }
            AppText {
                objectName: "inactiveDeviceName"
                text: form.page.deviceName
            }
        }
        AppText {
            objectName: "inactiveDeviceState"
            text: Catalogue.text("inactive")
            textStyle: Theme.titleMedium
            color: Theme.redErrorColor
        }
        AppText {
            Layout.fillWidth: true
            text: Catalogue.text("activateDeviceAtTheBackend")
        }
    }
    AppText {
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        text: Catalogue.text("toAccessThisPagePleaseEnterTheAccessCode")
        textStyle: Theme.titleMedium
    }
    // Qt 6.4 tells assistive technology the typed code itself as the value of an editable text (it
    // reads the item's "text", masked on screen or not). So the field is read through this box,
    // whose "text" is the mask the screen shows, and the field itself is left out of the tree.
    // (Accessible.passwordEdit would say it is a password, but Qt 6.4 then drops the name.)
    Item {
        id: codeBox
        objectName: "accessCodeBox"
        Layout.fillWidth: true
        Layout.preferredHeight: 40
        readonly property string text: "\u2022".repeat(code.length)
        Accessible.role: Accessible.EditableText
        Accessible.name: Catalogue.text("accessCode")
        Accessible.focusable: true
        Accessible.focused: code.activeFocus

        TextField {
            id: code
            objectName: "accessCodeField"
            anchors.fill: parent
            echoMode: TextInput.Password
            // The digit pad, with nothing kept, suggested or shown larger.
            inputMethodHints: Qt.ImhDigitsOnly | Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhHiddenText
                              | Qt.ImhNoAutoUppercase
            color: Theme.fontcolor
            font.family: Theme.fontFamily
            font.pixelSize: Math.round(Theme.textField.hintSize * Styling.textScale)
            leftPadding: 12
            rightPadding: 12
            Accessible.ignored: true // read through the box around it
            background: Rectangle {
                radius: Theme.textField.radius
                color: Theme.backgroundColor
                border.width: code.activeFocus ? Theme.textField.focusedWidth : 1
                border.color: code.activeFocus ? Theme.textField.focusedBorder : Theme.textField.border
            }
        }
    }
    AppButton {
        objectName: "accessCodeEnter"
        Layout.fillWidth: true
        text: Catalogue.text("enter")
        enabled: !form.page.checkingCode
        onClicked: {
            form.page.login(code.text)
            code.clear()
        }
    }
    LookButton {
        objectName: "accessCodeMakeOrder"
        Layout.fillWidth: true
        text: Catalogue.text("makeOrder")
        onClicked: {
            code.clear()
            Router.home()
        }
    }
}
