// Not a bound-component document: its dialog builder is built by the dialog, outside this
// file's context, which a bound component refuses.
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillomat

// Contact details of the order: the user number of the customer's app account (through its
// dialog), phone, full name and email. Opening the screen creates the order; the journey's
// order holder saves the fields 2 s after the last change. The fields only forward edits.
ShellScreen {
    id: screen
    objectName: "contactPage"
    readonly property OrderProvider orderProvider: PageStates.orderProvider
    readonly property bool creatingOrder: orderProvider ? orderProvider.isCreatingOrder : false
    readonly property bool loadingUserNumber: orderProvider ? orderProvider.isLoadingUserNumber : false
    // The fields start from the order held now: empty on a first visit, the previous order's
    // values when the customer came back through the mode list.
    property var startOrder: null
    property string userNumberText: ""

    function forwardEdits() {
        if (orderProvider && !loadingUserNumber)
            orderProvider.updateContactInfo(email.text, fullName.text, phone.text)
    }

    function askUserNumber() {
        const dialog = DialogService.showMyDialog(screen, userNumberDialog)
        dialog.finished.connect(result => {
            if (result === undefined || !screen.orderProvider)
                return
            screen.userNumberText = result
            screen.orderProvider.applyUserNumber(result)
        })
    }

    Component.onCompleted: {
        if (orderProvider) {
            startOrder = orderProvider.hasOrder ? orderProvider.order : null
            orderProvider.createOrder()
            // Shown once the new order is there: normally empty.
            userNumberText = Qt.binding(() => orderProvider && orderProvider.hasOrder ? orderProvider.order.userNumber : "")
        }
    }

    // The backend attached the account: its name, phone and email fill the fields, no save.
    Connections {
        target: screen.orderProvider
        function onContactFilled(name, phoneNumber, mail) {
            fullName.text = name
            phone.text = phoneNumber
            email.text = mail
        }
    }

    Component {
        id: userNumberDialog
        UserNumberInputWidget {
            initialNumber: screen.userNumberText // qmllint disable unqualified
        }
    }

    NavigationTitle {
        id: title
        // Anchored, not placed by x: a mirrored screen puts it on the right.
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: Theme.infoBoxPadding * 2
        anchors.rightMargin: Theme.infoBoxPadding * 2
        y: Theme.infoBoxPadding * 2
        title: Catalogue.text("contactInformation")
    }
    ProgressBar {
        id: userNumberProgress
        objectName: "userNumberProgress"
        anchors.top: title.bottom
        anchors.topMargin: Theme.infoBoxPadding
        anchors.left: parent.left
        anchors.right: parent.right
        height: 4
        indeterminate: true
        opacity: screen.loadingUserNumber ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 250 } }
        Accessible.name: Catalogue.text("loading")
    }

    Item {
        id: body
        anchors.top: userNumberProgress.bottom
        anchors.bottom: continueButton.top
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.margins: Theme.infoBoxPadding
        width: Math.min(parent.width - Theme.infoBoxPadding * 4, 1000)

        MainLoadingWidget {
            objectName: "contactLoading"
            anchors.fill: parent
            opacity: screen.creatingOrder ? 1 : 0
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: 250 } }
        }
        Flickable {
            anchors.fill: parent
            contentHeight: form.implicitHeight
            clip: true
            opacity: screen.creatingOrder ? 0 : 1
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: 250 } }

            ColumnLayout {
                id: form
                width: parent.width
                spacing: Theme.infoBoxPadding

                // The user number block: the field shows the number, a tap anywhere opens the dialog.
                Item {
                    id: userNumberBlock
                    objectName: "userNumberBlock"
                    Layout.fillWidth: true
                    Layout.preferredHeight: userNumberColumn.implicitHeight
                    Accessible.role: Accessible.Button
                    Accessible.name: Catalogue.text("userNumber")
                    Accessible.onPressAction: screen.askUserNumber()
                    ColumnLayout {
                        id: userNumberColumn
                        anchors.left: parent.left
                        anchors.right: parent.right
                        spacing: 4
                        GlobalInput {
                            Layout.fillWidth: true
                            label: Catalogue.text("userNumber")
                            labelAnnounced: false // the block around it is named so
                            text: screen.userNumberText
                            enabled: false
                        }
                        AppText {
                            Layout.fillWidth: true
                            text: Catalogue.text("userNumberDescription")
                            textStyle: TextStyle { size: 10; weight: Font.Normal; color: Theme.secondaryTextColor }
                        }
                    }
                    TapHandler {
                        onTapped: screen.askUserNumber()
                    }
                }
                GlobalInput {
                    id: phone
                    objectName: "phoneField"
                    Layout.fillWidth: true
                    label: Catalogue.text("phoneNumber")
                    inputHints: Qt.ImhDialableCharactersOnly
                    initialValue: screen.startOrder ? screen.startOrder.phone : ""
                    onEdited: screen.forwardEdits()
                }
                GlobalInput {
                    id: fullName
                    objectName: "fullNameField"
                    Layout.fillWidth: true
                    label: Catalogue.text("fullName")
                    initialValue: screen.startOrder ? screen.startOrder.userFullName : ""
                    onEdited: screen.forwardEdits()
                }
                GlobalInput {
                    id: email
                    objectName: "emailField"
                    Layout.fillWidth: true
                    label: Catalogue.text("email")
                    inputHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                    initialValue: screen.startOrder ? screen.startOrder.email : ""
                    onEdited: screen.forwardEdits()
                }
            }
        }
    }

    AppButton {
        id: continueButton
        objectName: "contactContinue"
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottomMargin: Theme.infoBoxPadding * 2
        width: body.width
        text: Catalogue.text("continueStr")
        onClicked: Router.toCloseTheDoor()
    }
}
