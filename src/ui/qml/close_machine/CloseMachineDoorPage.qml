import QtQuick
import QtQuick.Layouts
import Quillomat

// Asks the customer to confirm the machine door is closed; the door is not sensed, their word
// is the confirmation.
ShellScreen {
    id: screen
    objectName: "closeDoorPage"

    NavigationTitle {
        id: title
        // Anchored, not placed by x: a mirrored screen puts it on the right.
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: Theme.infoBoxPadding * 2
        anchors.rightMargin: Theme.infoBoxPadding * 2
        y: Theme.infoBoxPadding * 2
        title: Catalogue.text("closeTheDoor")
    }
    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width * 0.7, 900)
        spacing: Theme.infoBoxPadding * 2
        LottiePlayer {
            objectName: "doorAnimation"
            Layout.alignment: Qt.AlignHCenter
            source: AssetCatalog.url("lottie/info.json")
            displaySize: 160 * Styling.textScale
        }
        AppText {
            Layout.fillWidth: true
            text: Catalogue.text("beforeYouContinueToPaymentPleaseMakeSureYouClosedTheMachineDoor")
            textStyle: Theme.headlineMedium
            horizontalAlignment: Text.AlignHCenter
        }
        AppButton {
            objectName: "doorClosedButton"
            Layout.alignment: Qt.AlignHCenter
            text: Catalogue.text("yesIHaveClosedTheDoor")
            onClicked: Router.toPayment()
        }
    }
}
