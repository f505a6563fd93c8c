import QtQuick
import Quillomat

// The toasts, stacked at the top right above every screen. Only the toasts take taps; the rest
// of the overlay lets them through to the screen below.
Item {
    id: overlay
    readonly property ToastModel model: ToastModel {
        objectName: "toastModel"
    }

    Column {
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: Theme.infoBoxPadding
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
