import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillomat

// One port: its name, the button that creates or edits its machine (hidden while the machines
// reload), a warning while no machine is set on it, the test send and the active switch.
RowLayout {
    id: row
    objectName: "serialRow"
    property string port
    property bool isSet: false
    property bool active: false
    property bool reloading: false
    signal activeToggled(bool value)
    signal editRequested(string port)
    signal testRequested(string port)

    spacing: 8

    AppText {
        Layout.fillWidth: true
        text: row.port
        textStyle: Theme.titleMedium
        elide: Text.ElideMiddle
        wrapMode: Text.NoWrap
    }
    // Shown and hidden over 0.5 s; outlined to edit a machine, filled to create one.
    Item {
        Layout.preferredWidth: row.reloading ? 0 : database.implicitWidth
        Layout.preferredHeight: database.implicitHeight
        clip: true
        opacity: row.reloading ? 0 : 1
        Behavior on opacity { NumberAnimation { duration: 500 } }
        Behavior on Layout.preferredWidth { NumberAnimation { duration: 500 } }
        LookButton {
            id: database
            objectName: row.isSet ? "editMachine" : "createMachine"
            text: Catalogue.text("setOnDatabase")
            look: row.isSet ? Theme.outlinedButton : Theme.raisedButton
            onClicked: row.editRequested(row.port)
        }
    }
    TintedIcon {
        objectName: "portWarning"
        iconName: "warning"
        color: Theme.warningAmber
        size: 24
        opacity: row.isSet ? 0 : 1
        Behavior on opacity { NumberAnimation { duration: 500 } }
        Accessible.role: Accessible.Indicator
        Accessible.name: Catalogue.text("serialHasNotBeenSetOnDatabase")
    }
    TextButton {
        objectName: "testPort"
        text: Catalogue.text("test")
        onClicked: row.testRequested(row.port)
    }
    Switch {
        id: activeSwitch
        objectName: "portActive"
        enabled: row.isSet
        checked: row.isSet && row.active
        Accessible.role: Accessible.CheckBox
        Accessible.name: Catalogue.text("activePort", row.port)
        onToggled: row.activeToggled(checked)
    }

}
