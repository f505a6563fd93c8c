pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Quillomat

// The toasts, stacked at the top right. They live in the popup layer above every dialog and its
// veil, so a toast stays readable and its close cross pressable while a dialog is open. The
// layer is only as large as the toasts: presses anywhere else go to what lies below.
Popup {
    id: overlay
    readonly property ToastModel model: ToastModel {
        objectName: "toastModel"
    }

    parent: T.Overlay.overlay
    x: parent ? parent.width - width - Theme.infoBoxPadding : 0
    y: Theme.infoBoxPadding
    z: 1000
    padding: 0
    modal: false
    dim: false
    focus: false
    closePolicy: Popup.NoAutoClose
    visible: overlay.model.count > 0
    background: null

    contentItem: Column {
        // Toasts read the same at every screen size and above any screen.
        Styling.textScale: 1
        spacing: Theme.infoBoxPadding / 2
        Repeater {
            objectName: "toastRepeater"
            model: overlay.model
            ToastItem {
                onCloseRequested: id => overlay.model.close(id)
            }
        }
    }
}
