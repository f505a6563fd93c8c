import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Quillomat

// The console's one dialog: a frosted veil over the whole window (the screens blurred under a
// light tint) and a card inset 7 % from its sides, as tall as its content, centred, and at
// most inset 7 % from the top and bottom (taller content scrolls inside the card).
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

    function done(value: var) {
        result = value
        close()
    }

    readonly property Item host: parent
    x: host ? host.width * 0.07 : 0
    // Centred, or as high as it takes to keep the card above the on-screen keyboard.
    y: host ? Math.max(0, Math.min((host.height - height) / 2, DialogService.keyboardTop - height - Theme.infoBoxPadding)) : 0
    width: host ? host.width * 0.86 : 0
    height: host ? Math.min(implicitHeight, host.height * 0.86) : 0
    padding: Theme.infoBoxPadding
    modal: true
    // A tap on the veil is a press outside the card.
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    // The blur follows the screens live (a countdown, an animation) but exists only while a
    // dialog is open: the veil is built with the dialog and goes with it.
    T.Overlay.modal: Item {
        objectName: "dialogVeil"
        FrostedGlass {
            anchors.fill: parent
            source: DialogService.backdrop
            radius: Theme.veilBlur
        }
        Rectangle {
            anchors.fill: parent
            color: Theme.veilColor
            opacity: Theme.veilOpacity
        }
    }

    background: Box {
        decoration: Theme.boxDecoration
    }

    contentItem: DialogBody {
        dialog: dialog
        title: dialog.title
        builder: dialog.builder
        onCloseRequested: dialog.done(undefined)
    }

    onClosed: {
        finished(result)
        destroy()
    }
}
