import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillomat

// The test send of one port: a starting value sent by the current launch method. The dialog
// stays open for the next try.
Item {
    id: testView
    objectName: "testSerialData"
    property string port
    property var dialog: null

    TestSerialDataState {
        id: testState
        port: testView.port
    }

    implicitHeight: column.implicitHeight

    ColumnLayout {
        id: column
        anchors.horizontalCenter: parent.horizontalCenter
        width: testView.Window.width / 2
        spacing: Theme.infoBoxPadding

        TextEdit {
            textFormat: TextEdit.PlainText // a port or file name is text, never markup
            Layout.fillWidth: true
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.Wrap
            text: Catalogue.text("sendingDataToPort", testView.port)
            color: Theme.fontcolor
            font.family: Theme.fontFamily
            font.pixelSize: Math.round(Theme.titleMedium.size * Styling.textScale)
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.infoBoxPadding
            GlobalInput {
                objectName: "testDataInput"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                label: Catalogue.text("data")
                inputHints: Qt.ImhNoAutoUppercase
                onEdited: text => testState.data = text
            }
            GlobalInput {
                id: baudInput
                objectName: "testBaudInput"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                label: Catalogue.text("baudRate")
                inputHints: Qt.ImhDigitsOnly
                // Set once: a text that is no number keeps the field, and sends at 9600.
                Component.onCompleted: baudInput.text = String(testState.baud)
                onEdited: text => testState.setBaudText(text)
            }
        }
        AppButton {
            objectName: "testSend"
            Layout.fillWidth: true
            text: Catalogue.text("send")
            onClicked: testState.send()
        }
    }
}
