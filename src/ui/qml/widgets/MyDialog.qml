import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Quillomat

// The console's one dialog: a light veil over the whole window and a card inset 7 % from its edges.
// The content (built by `builder`) closes it with a result through `done(value)`; the close
// cross and a tap on the veil close it without one (undefined). It lies above the screen
// frame, so its text keeps the application's scale.
Popup {
    id: dialog
    objectName: "dialogCard"
    property Component builder
    property string title
    property var result: undefined
    // The item that opened the dialog; when it is destroyed the dialog closes without a result.
    property Item owner: null
    onOwnerChanged: if (!owner && visible) close()

    signal finished(var result)

    function done(value) {
        result = value
        close()
    }

    readonly property Item host: parent
    x: host ? host.width * 0.07 : 0
    y: host ? host.height * 0.07 : 0
    width: host ? host.width * 0.86 : 0
    height: host ? host.height * 0.86 : 0
    padding: Theme.infoBoxPadding
    modal: true
    // A tap on the veil is a press outside the card.
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    T.Overlay.modal: Item {
        objectName: "dialogVeil"
        Rectangle {
            anchors.fill: parent
            color: Theme.backgroundColor
            opacity: 0.6
        }
    }

    background: Box {
        decoration: Theme.boxDecoration
    }

    contentItem: Item {
        AppText {
            id: titleText
            objectName: "dialogTitle"
            visible: dialog.title !== ""
            anchors.left: parent.left
            anchors.top: parent.top
            anchors.right: cross.left
            text: dialog.title
            textStyle: Theme.titleLarge
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        CloseCross {
            id: cross
            objectName: "dialogClose"
            anchors.right: parent.right
            anchors.top: parent.top
            onClicked: dialog.done(undefined)
        }
        Loader {
            id: content
            objectName: "dialogContent"
            anchors.fill: parent
            anchors.topMargin: dialog.title !== "" ? titleText.height + Theme.infoBoxPadding * 2
                                                   : cross.height + Theme.infoBoxPadding
            sourceComponent: dialog.builder
            opacity: 0
            onLoaded: {
                if (item.hasOwnProperty("dialog"))
                    item.dialog = dialog
                fadeIn.start()
            }
            NumberAnimation on opacity {
                id: fadeIn
                running: false
                to: 1
                duration: 300
            }
        }
    }

    onClosed: {
        finished(result)
        destroy()
    }
}
