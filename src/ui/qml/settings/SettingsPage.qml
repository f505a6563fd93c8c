import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillomat

// The settings screen, above the frame at the application's text scale. Opening it registers
// the device and reloads the machines; an active device then asks for its access code. Leaving
// it locks the settings again and drops the token.
Rectangle {
    id: screen
    objectName: "settingsPage"
    property var routeState: ({})
    color: Theme.backgroundColor

    SettingsPageState {
        id: pageState
    }
    Component.onCompleted: pageState.open()
    StackView.onRemoved: pageState.close()

    RowLayout {
        id: titleRow
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: Theme.infoBoxPadding * 2
        NavigationTitle {
            Layout.fillWidth: true
            title: Catalogue.text("settings")
        }
        // Its room opens and closes with it. It also tells of a later reload, which leaves the body alone.
        Item {
            Layout.preferredHeight: 24
            Layout.preferredWidth: pageState.busy || pageState.reloading ? 40 : 0
            clip: true
            Behavior on Layout.preferredWidth { NumberAnimation { duration: 500; easing.type: Easing.InOutQuad } }
            MiniLoadingWidget {
                objectName: "settingsBusySmall"
                anchors.centerIn: parent
                visible: pageState.busy || pageState.reloading
            }
        }
    }

    Loader {
        id: body
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: titleRow.bottom
        anchors.bottom: parent.bottom
        anchors.topMargin: Theme.infoBoxPadding
        sourceComponent: pageState.showSections ? sectionsBody : pageState.showCodeForm ? lockedBody : busyBody
    }

    // Here rather than in the rows: a dialog's content must outlive a rebuilt list. (The lines
    // marked for qmllint: Qt 6.4's linter counts a component's use of its own document's ids as
    // unqualified.)
    SettingsDialogs {
        id: dialogs
    }

    Component {
        id: busyBody
        MainLoadingWidget {
            objectName: "settingsBusyLarge"
        }
    }
    Component {
        id: lockedBody
        Item {
            AuthWidgetCodeDevice {
                anchors.centerIn: parent
                width: Math.min(parent.width - Theme.infoBoxPadding * 4, 420)
                page: pageState // qmllint disable unqualified
            }
        }
    }
    Component {
        id: sectionsBody
        SettingsSections {
            deviceActive: pageState.deviceActive // qmllint disable unqualified
            onEditRequested: port => dialogs.openMachineEditor(port)
            onTestRequested: port => dialogs.openTestSend(port)
        }
    }
}
