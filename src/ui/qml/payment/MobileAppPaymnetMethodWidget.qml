import QtQuick
import QtQuick.Layouts
import Quillomat

// The QR dialog's content: the code of the order's pay address, what to do with it, and Done.
// It shows the order of the payment screen that opened it (the one its poll follows) and
// never asks the backend itself; once the journey has no order holder any more (it moved
// on), the dialog closes.
Item {
    id: content
    readonly property OrderProvider orderProvider: PageStates.orderProvider
    property OrderPaymentProvider paymentProvider: null
    property MyDialog dialog: null

    onOrderProviderChanged: if (!orderProvider && dialog) dialog.done(undefined)
    implicitHeight: column.implicitHeight

    ColumnLayout {
        id: column
        anchors.fill: parent
        spacing: Theme.infoBoxPadding
        QrCodeItem {
            id: code
            objectName: "paymentQrCode"
            Layout.alignment: Qt.AlignHCenter
            Layout.fillHeight: true
            // Large enough to scan from a step away; less when the card cannot grow that far.
            Layout.preferredHeight: Math.min(content.Window.height * 0.45, content.width)
            Layout.preferredWidth: height
            Layout.maximumWidth: content.width
            text: content.paymentProvider ? content.paymentProvider.qrCodeData : ""
            Accessible.role: Accessible.Graphic
            Accessible.name: Catalogue.text("paymentQrCode")
        }
        AppText {
            Layout.fillWidth: true
            text: Catalogue.text("openYourCameraOrRinvaleAppAndScanTheQRCode")
            textStyle: Theme.headlineMedium
            horizontalAlignment: Text.AlignHCenter
        }
        OutlinedButton {
            objectName: "qrDone"
            Layout.alignment: Qt.AlignHCenter
            text: Catalogue.text("done")
            onClicked: content.dialog.done(undefined)
        }
    }
}
