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

    ColumnLayout {
        anchors.horizontalCenter: parent.horizontalCenter
        width: testView.Window.width / 2
        spacing: Theme.infoBoxPadding

        TextEdit {
            Layout.fillWidth: true
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.Wrap
            text: Catalogue.text("sendingDataTo") + ": " + testView.port
            color: Theme.fontcolor
            font.family: Theme.fontFamily
            font.pixelSize: Math.round(Theme.titleMedium.size * Theme.appTextScale)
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
                onEdited: text => testState.data = text
            }
            GlobalInput {
                objectName: "testBaudInput"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                label: Catalogue.text("baudRate")
                initialValue: testState.baud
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
