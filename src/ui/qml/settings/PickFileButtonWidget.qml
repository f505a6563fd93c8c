import QtQuick
import QtQuick.Dialogs
import Quillomat

// A button that opens the file chooser for one file of any kind; a cancel changes nothing.
AppButton {
    id: button
    signal selected(url file)

    look: Theme.outlinedButton
    onClicked: chooser.open()

    FileDialog {
        id: chooser
        fileMode: FileDialog.OpenFile
        onAccepted: button.selected(selectedFile)
    }
}
