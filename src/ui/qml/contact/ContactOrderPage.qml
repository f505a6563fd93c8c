import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillomat

// Contact details of the order: the user number of the customer's app account (through its
// dialog), phone, full name and email. The page's contact holder creates the order when the
// page opens and saves the fields 2 s after the last change; the fields only forward edits.
ShellScreen {
    id: screen
    objectName: "contactPage"
    property QtObject contactState: null
    readonly property QtObject orderProvider: contactState ? contactState.orderProvider : null
    readonly property bool creatingOrder: orderProvider ? orderProvider.isCreatingOrder : false

    function forwardEdits() {
        if (contactState)
            contactState.onTextInputChanges(email.text, fullName.text, phone.text)
    }

    function askUserNumber() {
        const dialog = DialogService.showMyDialog(screen, userNumberDialog)
        dialog.finished.connect(result => {
            if (result !== undefined && screen.contactState)
                screen.contactState.updateUserNumber(result)
        })
    }

    Component {
        id: userNumberDialog
        UserNumberInputWidget {
            initialNumber: screen.contactState ? screen.contactState.userNumber : ""
        }
    }

    NavigationTitle {
        id: title
        x: Theme.infoBoxPadding * 2
        y: Theme.infoBoxPadding * 2
        title: Catalogue.text("contactInformation")
        textScale: screen.textScale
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
        opacity: screen.contactState && screen.contactState.isLoadingUserNumber ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 250 } }
        Accessible.name: Catalogue.text("a11yLoading")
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
                            text: screen.contactState ? screen.contactState.userNumber : ""
                            textScale: screen.textScale
                            enabled: false
                        }
                        AppText {
                            Layout.fillWidth: true
                            text: Catalogue.text("userNumberDescription")
                            textStyle: ({ size: 10, weight: Font.Normal, color: Theme.secondaryTextColor })
                            textScale: screen.textScale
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
                    initialValue: screen.contactState ? screen.contactState.phone : ""
                    textScale: screen.textScale
                    onEdited: screen.forwardEdits()
                }
                GlobalInput {
                    id: fullName
                    objectName: "fullNameField"
                    Layout.fillWidth: true
                    label: Catalogue.text("fullName")
                    initialValue: screen.contactState ? screen.contactState.fullName : ""
                    textScale: screen.textScale
                    onEdited: screen.forwardEdits()
                }
                GlobalInput {
                    id: email
                    objectName: "emailField"
                    Layout.fillWidth: true
                    label: Catalogue.text("email")
                    initialValue: screen.contactState ? screen.contactState.email : ""
                    textScale: screen.textScale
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
        look: Theme.frameRaisedButton
        textScale: screen.textScale
        onClicked: Router.navigateToCloseTheDoorPage()
    }
}
