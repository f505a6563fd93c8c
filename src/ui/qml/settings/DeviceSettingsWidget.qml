import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillomat

// The device as the backend knows it: identifier and local with copy buttons, the name (renamed
// 1 s after the last key) and the payment mode chip.
Item {
    id: section
    width: parent ? parent.width : 0
    implicitHeight: content.implicitHeight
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
                iconName: "error"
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
                    text: device.deviceId // qmllint disable unqualified
                }
                IconButton {
                    objectName: "copyDeviceId"
                    iconName: "copy"
                    accessibleName: Catalogue.text("copyDeviceId")
                    onClicked: device.copyDeviceId() // qmllint disable unqualified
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
                    text: device.localName !== "" ? device.localName : Catalogue.text("localNotSetYet") // qmllint disable unqualified
                    color: device.localName !== "" ? Theme.fontcolor : Theme.redErrorColor // qmllint disable unqualified
                }
                IconButton {
                    objectName: "copyLocalId"
                    visible: device.localId !== "" // qmllint disable unqualified
                    iconName: "copy"
                    accessibleName: Catalogue.text("copyLocal")
                    onClicked: device.copyLocalId() // qmllint disable unqualified
                }
            }
            GlobalInput {
                id: nameInput
                objectName: "deviceNameInput"
                Layout.fillWidth: true
                label: Catalogue.text("deviceName")
                initialValue: device.nameText // qmllint disable unqualified
                onEdited: text => device.nameText = text
            }
            PaymentDeviceStateWidget {
                Layout.fillWidth: true
            }
        }
    }
}
