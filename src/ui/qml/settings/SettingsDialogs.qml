import QtQuick
import Quillomat

// The dialogs a port's row opens: the machine editor (titled with the port) and the test send.
Item {
    id: dialogs
    // The port of the dialog being opened; its content reads it once.
    property string port

    function openMachineEditor(port) {
        dialogs.port = port
        return DialogService.showMyDialog(dialogs, machineEditor, port)
    }
    function openTestSend(port) {
        dialogs.port = port
        return DialogService.showMyDialog(dialogs, testSend, Catalogue.text("testSerialData"))
    }

    Component {
        id: machineEditor
        SerialEditorWidget {
            id: editorWidget
            Component.onCompleted: editorWidget.open(dialogs.port)
        }
    }
    Component {
        id: testSend
        TestSerialDataWidget {
            id: testWidget
            Component.onCompleted: testWidget.port = dialogs.port
        }
    }
}
