import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillomat

// The machine editor in its dialog: name, baud text and starting modes, saved together. The
// dialog stays open after a save.
Flickable {
    id: editorView
    objectName: "serialEditor"
    property var dialog: null
    // The mode whose dialog is open.
    property int modeEditIndex: -1

    function openModeEditor(index: int) {
        modeEditIndex = index
        DialogService.showMyDialog(editorView, modeEditorBuilder, "")
    }

    clip: true
    contentWidth: width
    contentHeight: column.implicitHeight
    // The dialog grows to it and scrolls when the window is too short.
    implicitHeight: contentHeight
    boundsBehavior: Flickable.StopAtBounds

    SerialEditorState {
        id: editorState
    }
    // The machine set on the port, or a new one for it.
    function open(port: string) {
        editorState.openForPort(port)
    }

    ColumnLayout {
        id: column
        width: editorView.width
        spacing: Theme.infoBoxPadding

        GlobalInput {
            objectName: "machineNameInput"
            Layout.fillWidth: true
            label: Catalogue.text("name")
            initialValue: editorState.serialName
            onEdited: text => editorState.serialName = text
        }
        GlobalInput {
            objectName: "machineBaudInput"
            Layout.fillWidth: true
            label: Catalogue.text("baudRate")
            inputHints: Qt.ImhDigitsOnly
            initialValue: editorState.serialPortBudRate
            onEdited: text => editorState.serialPortBudRate = text
        }
        RowLayout {
            Layout.fillWidth: true
            AppText {
                Layout.fillWidth: true
                text: Catalogue.text("startingModes")
                textStyle: Theme.titleLarge
            }
            TextButton {
                objectName: "addMode"
                text: Catalogue.text("add")
                onClicked: editorState.addMode()
            }
        }
        Box {
            Layout.fillWidth: true
            Layout.preferredHeight: modes.count === 0 ? 200 : modeColumn.implicitHeight + Theme.infoBoxPadding * 2
            decoration: Theme.boxDecorationNormal
            EmptyWidget {
                anchors.centerIn: parent
                displaySize: 180
                opacity: modes.count === 0 ? 1 : 0
                visible: opacity > 0
                Behavior on opacity { NumberAnimation { duration: 300 } }
            }
            ColumnLayout {
                id: modeColumn
                x: Theme.infoBoxPadding
                y: Theme.infoBoxPadding
                width: parent.width - Theme.infoBoxPadding * 2
                opacity: modes.count === 0 ? 0 : 1
                Behavior on opacity { NumberAnimation { duration: 300 } }
                Repeater {
                    id: modes
                    model: editorState.modeTiles
                    RowLayout {
                        id: modeRow
                        required property var modelData
                        required property int index
                        Layout.fillWidth: true
                        SerialModeWidget {
                            Layout.fillWidth: true
                            editor: editorState // qmllint disable unqualified
                            index: modeRow.index
                            tile: modeRow.modelData
                            onEditRequested: index => editorView.openModeEditor(index)
                        }
                        TextButton {
                            objectName: "startMachine"
                            text: Catalogue.text("startMachine")
                            onClicked: editorState.testStart(modeRow.index) // qmllint disable unqualified
                        }
                    }
                }
            }
        }
        AppButton {
            objectName: "saveMachine"
            Layout.fillWidth: true
            text: Catalogue.text("save")
            enabled: !editorState.saving
            onClicked: editorState.saveChanges()
        }
    }

    Component {
        id: modeEditorBuilder
        Item {
            implicitHeight: modeEditor.implicitHeight
            SerialModeWidgetEditor {
                id: modeEditor
                anchors.horizontalCenter: parent.horizontalCenter
                width: 300
                editor: editorState // qmllint disable unqualified
                index: editorView.modeEditIndex // qmllint disable unqualified
            }
        }
    }
}
