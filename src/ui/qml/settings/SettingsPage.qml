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
    // The sections' list, for whoever scrolls it (the screenshot tool).
    readonly property Flickable sectionList: body.item && body.item.objectName === "settingsSections" ? body.item : null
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
        // Its room opens and closes with it.
        Item {
            Layout.preferredHeight: 24
            Layout.preferredWidth: pageState.busy ? 40 : 0
            clip: true
            Behavior on Layout.preferredWidth { NumberAnimation { duration: 500; easing.type: Easing.InOutQuad } }
            MiniLoadingWidget {
                objectName: "settingsBusySmall"
                anchors.centerIn: parent
                visible: pageState.busy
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
        sourceComponent: pageState.busy ? busyBody : pageState.isLocked ? lockedBody : sectionsBody
    }

    // Here rather than in the rows: a dialog's content must outlive a rebuilt list.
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
                page: pageState
            }
        }
    }
    Component {
        id: sectionsBody
        SettingsSections {
            deviceActive: pageState.deviceActive
            onEditRequested: port => dialogs.openMachineEditor(port)
            onTestRequested: port => dialogs.openTestSend(port)
        }
    }
}
