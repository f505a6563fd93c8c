// Not a bound-component document: its dialog builder is built by the dialog, outside this
// file's context, which a bound component refuses.
import QtQuick
import QtQuick.Layouts
import Quillomat

// The order summary with its price and the payment methods on offer. The page's payment holder
// (living as long as the page) fetched the price and follows the payment of its one order,
// which the summary and the QR code show; paid moves the journey on by itself. While the
// order is still being created the page shows it loading; without an order once its creation
// failed there is nothing to pay: a short text and a button that tries again.
ShellScreen {
    id: screen
    objectName: "paymentPage"
    readonly property OrderPaymentProvider paymentProvider: PageStates.paymentFor(routeState.key)
    readonly property OrderProvider orderProvider: PageStates.orderProvider
    readonly property bool loadingPrice: orderProvider ? orderProvider.isLoadingPrice : false
    readonly property bool hasOrder: paymentProvider ? paymentProvider.hasOrder : false
    readonly property bool waitingForOrder: paymentProvider ? paymentProvider.isWaitingForOrder : false

    function showPaymentQrCode() {
        DialogService.showMyDialog(screen, qrDialog)
    }

    Component {
        id: qrDialog
        MobileAppPaymnetMethodWidget { paymentProvider: screen.paymentProvider } // qmllint disable unqualified
    }

    NavigationTitle {
        id: title
        // Anchored, not placed by x: a mirrored screen puts it on the right.
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: Theme.infoBoxPadding * 2
        anchors.rightMargin: Theme.infoBoxPadding * 2
        y: Theme.infoBoxPadding * 2
        title: Catalogue.text("selectYourLaunchingMode")
    }

    ColumnLayout {
        anchors.top: title.bottom
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.margins: Theme.infoBoxPadding * 2
        width: Math.min(parent.width - Theme.infoBoxPadding * 4, 1000)
        spacing: Theme.infoBoxPadding * 2
        visible: screen.hasOrder

        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: summary.implicitHeight + Theme.infoBoxPadding * 4
            MainLoadingWidget {
                objectName: "priceLoading"
                anchors.fill: parent
                opacity: screen.loadingPrice ? 1 : 0
                visible: opacity > 0
                Behavior on opacity { NumberAnimation { duration: 250 } }
            }
            Box {
                objectName: "orderSummary"
                anchors.fill: parent
                decoration: Theme.boxDecorationView
                opacity: screen.loadingPrice ? 0 : 1
                visible: opacity > 0
                Behavior on opacity { NumberAnimation { duration: 250 } }
                ColumnLayout {
                    id: summary
                    anchors.fill: parent
                    anchors.margins: Theme.infoBoxPadding * 2
                    spacing: Theme.infoBoxPadding / 2
                    AppText {
                        objectName: "summaryOrderNumber"
                        Layout.fillWidth: true
                        // Our own bold around the backend's number, which is escaped: it is text.
                        textFormat: Text.StyledText
                        text: Catalogue.styledLine("orderNumberLine",
                                                   screen.paymentProvider ? screen.paymentProvider.orderNumber : "")
                    }
                    AppText {
                        objectName: "summaryMachine"
                        Layout.fillWidth: true
                        text: Catalogue.text("machineLine", screen.orderProvider ? screen.orderProvider.serial.serialName : "")
                    }
                    AppText {
                        objectName: "summaryMode"
                        Layout.fillWidth: true
                        text: screen.orderProvider ? screen.orderProvider.startingModeTitle : ""
                    }
                    AppText {
                        objectName: "summaryPrice"
                        Layout.fillWidth: true
                        text: screen.orderProvider ? screen.orderProvider.priceText : ""
                        textStyle: TextStyle { size: 22; weight: Font.Bold; color: Theme.fontcolor }
                    }
                }
            }
        }

        Repeater {
            model: JourneyTexts.paymentMethods()
            PaymentMethodButton {
                required property var modelData
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: Math.min(parent.width, 700)
                objectName: "payWith_" + modelData.key
                text: modelData.title
                iconName: modelData.icon
                enabled: screen.orderProvider ? screen.orderProvider.canPay : false // qmllint disable unqualified
                onClicked: if (modelData.key === "mobileApp") screen.showPaymentQrCode() // qmllint disable unqualified
            }
        }
        Item { Layout.fillHeight: true }
    }

    MainLoadingWidget {
        objectName: "orderLoading"
        anchors.centerIn: parent
        width: Math.min(parent.width * 0.7, 900)
        height: width / 2
        visible: screen.waitingForOrder
    }

    // No order and none coming: nothing to pay, and a way to try again.
    ColumnLayout {
        objectName: "noOrder"
        anchors.centerIn: parent
        width: Math.min(parent.width * 0.7, 900)
        spacing: Theme.infoBoxPadding * 2
        visible: screen.paymentProvider !== null && !screen.hasOrder && !screen.waitingForOrder
        AppText {
            Layout.fillWidth: true
            text: Catalogue.text("orderNotCreated")
            textStyle: Theme.headlineMedium
            horizontalAlignment: Text.AlignHCenter
        }
        AppButton {
            objectName: "retryOrder"
            Layout.alignment: Qt.AlignHCenter
            text: Catalogue.text("tryAgain")
            onClicked: screen.paymentProvider.retryOrder()
        }
    }
}
