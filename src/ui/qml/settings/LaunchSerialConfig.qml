import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillomat

// How machines are started: two cards to choose in-app or script launching and, for scripts,
// the launcher command and the script's path. Changes are kept on this computer only.
ColumnLayout {
    id: section
    objectName: "launchSerialConfig"
    width: parent ? parent.width : 0
    spacing: Theme.infoBoxPadding

    LaunchSerialConfigState {
        id: launch
    }

    AppText {
        Layout.fillWidth: true
        text: Catalogue.text("scriptExecutionDescription")
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: Theme.infoBoxPadding
        Repeater {
            model: launch.methods
            LaunchMethodCard {
                required property var modelData
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                objectName: modelData.script ? "methodCardScript" : "methodCardInApp"
                title: modelData.title
                description: modelData.description
                iconName: modelData.script ? "terminal" : "usb"
                tone: modelData.script ? Theme.activeGreen : Theme.launchBlue
                selected: modelData.script === launch.scriptMode
                onChosen: modelData.script ? launch.chooseScript() : launch.chooseInApp()
            }
        }
    }
    // Grows and shrinks with what the chosen method needs.
    Item {
        Layout.fillWidth: true
        Layout.preferredHeight: launch.scriptMode ? scriptBlock.implicitHeight : inAppUsage.implicitHeight
        clip: true
        Behavior on Layout.preferredHeight { NumberAnimation { duration: 300; easing.type: Easing.InOutQuad } }

        AppText {
            id: inAppUsage
            objectName: "inAppUsage"
            width: parent.width
            visible: !launch.scriptMode
            text: Catalogue.text("inAppExcutionUsage")
        }
        ColumnLayout {
            id: scriptBlock
            width: parent.width
            visible: launch.scriptMode
            spacing: Theme.infoBoxPadding
            TextEdit {
                textFormat: TextEdit.PlainText // a port or file name is text, never markup
                objectName: "scriptUsage"
                Layout.fillWidth: true
                visible: launch.showsUsage
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.Wrap
                text: launch.usageText
                color: Theme.fontcolor
                font.family: Theme.fontFamily
                font.pixelSize: Math.round(Theme.bodyMedium.size * Styling.textScale)
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: Theme.infoBoxPadding
                GlobalInput {
                    objectName: "scriptCommandInput"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    label: Catalogue.text("command")
                    inputHints: Qt.ImhLatinOnly | Qt.ImhNoAutoUppercase
                    initialValue: launch.scriptLauncher
                    onEdited: text => launch.setCommand(text)
                }
                RowLayout {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.alignment: Qt.AlignBottom
                    GlobalInput {
                        objectName: "scriptPathInput"
                        Layout.fillWidth: true
                        label: Catalogue.text("path")
                        inputHints: Qt.ImhLatinOnly | Qt.ImhNoAutoUppercase
                        readOnly: true
                        text: launch.textPath
                    }
                    PickFileButtonWidget {
                        Layout.alignment: Qt.AlignBottom
                        text: Catalogue.text("browser")
                        onSelected: file => launch.onSelectFile(file)
                    }
                }
            }
        }
    }
}
