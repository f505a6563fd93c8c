import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillomat

// The device as the backend knows it: identifier and local with copy buttons, the name (renamed
// 1 s after the last key) and the payment mode chip.
Item {
    id: section
    width: parent ? parent.width : 0
    implicitHeight: content.item ? content.item.implicitHeight : 0
    height: implicitHeight

    DeviceSettingsState {
        id: device
    }

    Loader {
        id: content
        width: section.width
        sourceComponent: device.isLoading ? loading : device.hasDevice ? details : notRegistered
        opacity: 0
        onLoaded: fade.restart()
        NumberAnimation { id: fade; target: content; property: "opacity"; from: 0; to: 1; duration: 500 }
    }

    Component {
        id: loading
        MainLoadingWidget {
            implicitHeight: 120
        }
    }
    Component {
        id: notRegistered
        ColumnLayout {
            objectName: "deviceNotRegistered"
            spacing: 8
            TintedIcon {
                Layout.alignment: Qt.AlignHCenter
                name: "error"
                color: Theme.redErrorColor
                size: 40
            }
            AppText {
                Layout.alignment: Qt.AlignHCenter
                text: Catalogue.text("deviceNotRegistered")
            }
        }
    }
    Component {
        id: details
        ColumnLayout {
            spacing: 10
            RowLayout {
                Layout.fillWidth: true
                AppText {
                    Layout.fillWidth: true
                    text: Catalogue.text("deviceId")
                    textStyle: Theme.titleMedium
                }
                AppText {
                    objectName: "deviceIdText"
                    text: device.deviceId
                }
                IconButton {
                    objectName: "copyDeviceId"
                    iconName: "copy"
                    accessibleName: Catalogue.text("copy") + " " + Catalogue.text("deviceId")
                    onClicked: device.copyDeviceId()
                }
            }
            RowLayout {
                Layout.fillWidth: true
                AppText {
                    Layout.fillWidth: true
                    text: Catalogue.text("local")
                    textStyle: Theme.titleMedium
                }
                AppText {
                    objectName: "localText"
                    text: device.localName !== "" ? device.localName : Catalogue.text("localNotSetYet")
                    color: device.localName !== "" ? Theme.fontcolor : Theme.redErrorColor
                }
                IconButton {
                    objectName: "copyLocalId"
                    visible: device.localId !== ""
                    iconName: "copy"
                    accessibleName: Catalogue.text("copy") + " " + Catalogue.text("local")
                    onClicked: device.copyLocalId()
                }
            }
            GlobalInput {
                id: nameInput
                objectName: "deviceNameInput"
                Layout.fillWidth: true
                label: Catalogue.text("deviceName")
                initialValue: device.nameText
                onEdited: text => device.nameText = text
            }
            PaymentDeviceStateWidget {
                Layout.fillWidth: true
            }
        }
    }
}
