import QtQuick
import Quillomat

// One toast: the kind's colour and icon, the title, the description when there is one, and a
// close button that is always there.
Rectangle {
    id: toast
    required property var toastId
    required property string kind
    required property string title
    required property string description
    signal closeRequested(var id)

    objectName: "toast_" + kind
    width: 380
    height: Math.max(64, texts.implicitHeight + Theme.infoBoxPadding * 2)
    radius: 12
    color: Theme.toastColors[kind]

    Accessible.role: Accessible.AlertMessage
    Accessible.name: description !== "" ? title + ". " + description : title

    Rectangle {
        id: badge
        width: 32
        height: 32
        radius: 16
        anchors.left: parent.left
        anchors.leftMargin: Theme.infoBoxPadding
        anchors.verticalCenter: parent.verticalCenter
        color: "white"
        SvgIcon {
            anchors.centerIn: parent
            name: toast.kind
            size: 22
        }
    }
    Column {
        id: texts
        anchors.left: badge.right
        anchors.right: close.left
        anchors.margins: Theme.infoBoxPadding * 0.75
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        AppText {
            width: parent.width
            text: toast.title
            textStyle: Theme.toastTitle
        }
        AppText {
            width: parent.width
            visible: toast.description !== ""
            text: toast.description
            textStyle: Theme.toastDescription
        }
    }
    CloseCross {
        id: close
        objectName: "toastClose"
        anchors.right: parent.right
        anchors.rightMargin: Theme.infoBoxPadding * 0.75
        anchors.verticalCenter: parent.verticalCenter
        size: 22
        color: "white"
        accessibleName: Catalogue.text("closeNotification")
        onClicked: toast.closeRequested(toast.toastId)
    }

    transform: Translate { id: shift }
    NumberAnimation {
        running: true
        target: shift
        property: "x"
        from: 60
        to: 0
        duration: 200
        easing.type: Easing.OutCubic
    }
}
