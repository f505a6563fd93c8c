import QtQuick
import QtQuick.Controls.Basic
import Quillomat

// Whether the device's payments are live or test: set by the backend's administrators, only
// shown here. A grey shimmering block stands in while the backend is asked.
Item {
    id: chip
    objectName: "paymentChip"
    implicitHeight: 30
    implicitWidth: label.implicitWidth + 24

    PaymentDeviceState {
        id: payment
    }

    readonly property color tone: payment.isLivePayment ? Theme.activeGreen : Theme.warningAmber

    Rectangle {
        objectName: "paymentChipShimmer"
        visible: payment.querying
        width: 70
        height: 30
        radius: 8
        color: Theme.borderGrey
        SequentialAnimation on opacity {
            running: payment.querying
            loops: Animation.Infinite
            NumberAnimation { from: 1; to: 0.4; duration: 600 }
            NumberAnimation { from: 0.4; to: 1; duration: 600 }
        }
    }
    Rectangle {
        objectName: "paymentChipStrip"
        visible: !payment.querying
        anchors.fill: parent
        radius: 8
        color: Qt.rgba(chip.tone.r, chip.tone.g, chip.tone.b, 0.12)
        AppText {
            id: label
            anchors.centerIn: parent
            announced: false
            text: payment.isLivePayment ? Catalogue.text("thisDeviceIsConnectedToLivePayment")
                                        : Catalogue.text("thisDeviceIsConnectedToTestPayment")
            textStyle: TextStyle { size: Theme.bodyMedium.size; weight: Font.Bold; color: chip.tone }
        }
    }
    HoverHandler {
        id: hover
    }
    TapHandler {
        id: press
    }
    ToolTip.visible: hover.hovered || press.pressed
    ToolTip.text: Catalogue.text("thisSettingIsSetByAdminAndItIndicatesWetherThePaymentIsLiveOrTest")
    Accessible.role: Accessible.StaticText
    Accessible.name: label.text
    Accessible.description: ToolTip.text
}
