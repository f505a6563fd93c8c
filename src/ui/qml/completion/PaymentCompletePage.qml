import QtQuick
import QtQuick.Layouts
import Quillomat

// The paid order's last screen: thanks, a reminder to close the door and a 10 s countdown,
// after which the page's holder starts the machine; the button starts it at once. A failed
// start replaces the celebration and the countdown by the apology with the order number (what
// the administrator looks the order up by); "Go to Home Page" shows whenever the machine
// started or failed. Alone on the stack: no title, no back.
ShellScreen {
    id: screen
    objectName: "paymentCompletePage"
    readonly property OrderPaymentCompleteProvider completeProvider: PageStates.completionFor(routeState.key)
    readonly property bool startFailed: completeProvider ? completeProvider.startFailed : false
    readonly property bool canGoHome: completeProvider ? completeProvider.canGoHome : false
    // Paid before a restart: the customer may have gone, so there is always a way home.
    readonly property bool resumedAfterRestart: completeProvider ? completeProvider.resumedAfterRestart : false

    LottiePlayer {
        objectName: "congratulationsAnimation"
        visible: !screen.startFailed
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
                displaySize: (screen.startFailed ? 80 : 150) * Styling.textScale
            }
            AppText {
                objectName: "thankYouText"
                Layout.fillWidth: true
                visible: !screen.startFailed
                text: Catalogue.text("thankYouForYourPurchaseMessage")
                textStyle: Theme.headlineMedium
                horizontalAlignment: Text.AlignHCenter
            }
            CountdownTimerWidget {
                objectName: "startCountdown"
                Layout.alignment: Qt.AlignHCenter
                // Nothing starts on its own after a restart: no count towards a start.
                visible: !screen.startFailed && !screen.resumedAfterRestart
                Layout.preferredWidth: 300 * Styling.textScale
                duration: JourneyTexts.countdownMs()
            }
            AppButton {
                objectName: "startNowButton"
                Layout.alignment: Qt.AlignHCenter
                text: Catalogue.text("machineDoorIsClosedStartNow")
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
                objectName: "failedOrderNumber"
                Layout.fillWidth: true
                visible: screen.startFailed
                textFormat: Text.StyledText
                text: Catalogue.text("orderNumber") + ": <b>"
                      + (screen.completeProvider ? screen.completeProvider.order.orderNumber : "") + "</b>"
                textStyle: Theme.headlineMedium
                horizontalAlignment: Text.AlignHCenter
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
