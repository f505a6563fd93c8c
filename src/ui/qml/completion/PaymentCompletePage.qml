import QtQuick
import QtQuick.Layouts
import Quillomat

// The paid order's last screen: thanks, a reminder to close the door and a 10 s countdown,
// after which the page's holder starts the machine; the button starts it at once. A failed
// start replaces the celebration and the countdown by the apology with the order number (what
// the administrator looks the order up by); "Go to Home Page" shows whenever the machine
// started or failed. Alone on the stack: no title, no back. After a restart the page says whose
// order it is (number, machine, mode) and lists the other paid orders still to start; a start
// whose outcome is unknown offers no start, only the warning and the way home.
ShellScreen {
    id: screen
    objectName: "paymentCompletePage"
    readonly property OrderPaymentCompleteProvider completeProvider: PageStates.completionFor(routeState.key)
    readonly property bool startFailed: completeProvider ? completeProvider.startFailed : false
    readonly property bool canGoHome: completeProvider ? completeProvider.canGoHome : false
    // Paid before a restart: the customer may have gone, so there is always a way home.
    readonly property bool resumedAfterRestart: completeProvider ? completeProvider.resumedAfterRestart : false
    readonly property bool outcomeUnknown: completeProvider ? completeProvider.outcomeUnknown : false
    // The apology or the warning replaces the celebration.
    readonly property bool notStarted: startFailed || outcomeUnknown

    LottiePlayer {
        objectName: "congratulationsAnimation"
        visible: !screen.notStarted
        anchors.centerIn: parent
        displaySize: Math.max(parent.width, parent.height)
        source: AssetCatalog.url("lottie/congratulations.json")
    }

    // Centred while it fits; the apology makes it taller, and on a short window it scrolls
    // rather than cutting off the way home.
    Flickable {
        id: area
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, column.implicitHeight + Theme.infoBoxPadding * 2)
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: column
            x: (area.width - width) / 2
            y: Math.max(Theme.infoBoxPadding, (area.height - implicitHeight) / 2)
            width: Math.min(area.width * 0.8, 1100)
            spacing: Theme.infoBoxPadding

            LottiePlayer {
                objectName: "washingMachineAnimation"
                Layout.alignment: Qt.AlignHCenter
                source: AssetCatalog.url("lottie/washing_machine.json")
                // Smaller once the apology shows, so the way home stays on a 800 px screen.
                displaySize: (screen.notStarted || screen.resumedAfterRestart ? 80 : 150) * Styling.textScale
            }
            AppText {
                objectName: "thankYouText"
                Layout.fillWidth: true
                visible: !screen.notStarted
                text: Catalogue.text(screen.resumedAfterRestart ? "orderPaidBeforeRestart" : "thankYouForYourPurchaseMessage")
                textStyle: Theme.headlineMedium
                horizontalAlignment: Text.AlignHCenter
            }
            CountdownTimerWidget {
                objectName: "startCountdown"
                Layout.alignment: Qt.AlignHCenter
                // Nothing starts on its own after a restart: no count towards a start.
                visible: !screen.notStarted && !screen.resumedAfterRestart
                Layout.preferredWidth: 300 * Styling.textScale
                duration: JourneyTexts.countdownMs()
            }
            AppButton {
                objectName: "startNowButton"
                Layout.alignment: Qt.AlignHCenter
                text: Catalogue.text("machineDoorIsClosedStartNow")
                visible: !screen.outcomeUnknown
                enabled: !(screen.completeProvider && screen.completeProvider.isStarting)
                onClicked: screen.completeProvider.startNow()
            }
            AppText {
                objectName: "startFailedText"
                Layout.fillWidth: true
                visible: screen.startFailed
                text: Catalogue.text("weAreSorryButWeCouldNotStartTheMachinePleaseContactTheAdministratorForAssistance")
                textStyle: TextStyle { size: 18; weight: Font.Bold; color: Theme.redErrorColor }
                horizontalAlignment: Text.AlignHCenter
            }
            AppText {
                objectName: "unknownOutcomeText"
                Layout.fillWidth: true
                visible: screen.outcomeUnknown
                text: Catalogue.text("orderMachineMayBeRunning")
                textStyle: TextStyle { size: 18; weight: Font.Bold; color: Theme.redErrorColor }
                horizontalAlignment: Text.AlignHCenter
            }
            // Whose order this is: what the administrator looks it up by, and what a customer
            // recognises after a restart.
            AppText {
                objectName: "failedOrderNumber"
                Layout.fillWidth: true
                visible: screen.notStarted || screen.resumedAfterRestart
                textFormat: Text.PlainText
                text: Catalogue.text("orderNumberLine", screen.completeProvider ? screen.completeProvider.order.orderNumber : "")
                textStyle: Theme.headlineMedium
                horizontalAlignment: Text.AlignHCenter
            }
            AppText {
                objectName: "orderMachineAndMode"
                Layout.fillWidth: true
                visible: screen.notStarted || screen.resumedAfterRestart
                textFormat: Text.PlainText
                text: screen.completeProvider
                      ? screen.completeProvider.machineName + " \u2014 " + screen.completeProvider.modeName : ""
                textStyle: Theme.titleLarge
                horizontalAlignment: Text.AlignHCenter
            }
            AppText {
                objectName: "otherPaidOrdersTitle"
                Layout.fillWidth: true
                visible: otherOrders.count > 0
                text: Catalogue.text("otherPaidOrders")
                textStyle: Theme.titleLarge
                horizontalAlignment: Text.AlignHCenter
            }
            Repeater {
                id: otherOrders
                model: screen.completeProvider ? screen.completeProvider.otherOrders : []
                delegate: OutlinedButton {
                    required property var modelData
                    required property int index
                    objectName: "otherPaidOrderButton"
                    Layout.alignment: Qt.AlignHCenter
                    text: modelData.orderNumber + " \u2014 " + modelData.machineName + " \u2014 " + modelData.modeName
                    onClicked: screen.completeProvider.showOtherOrder(index) // qmllint disable unqualified
                }
            }
            OutlinedButton {
                objectName: "goHomeButton"
                Layout.alignment: Qt.AlignHCenter
                visible: screen.canGoHome
                text: Catalogue.text("goToHomePage")
                onClicked: screen.completeProvider.goHome()
            }
        }
    }
}
