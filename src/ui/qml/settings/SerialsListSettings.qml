import QtQuick
import QtQuick.Layouts
import Quillomat

// One row per serial port present on this computer now, whether or not a machine is set on it.
ColumnLayout {
    id: section
    objectName: "serialsList"
    width: parent ? parent.width : 0
    spacing: 4
    signal editRequested(string port)
    signal testRequested(string port)

    SerialsListState {
        id: serials
    }

    Repeater {
        model: serials.rows
        SerialManagerObjectWidget {
            required property var modelData
            Layout.fillWidth: true
            port: modelData.port
            isSet: modelData.isSet
            active: modelData.active
            reloading: serials.loadingSerials
            onActiveToggled: value => serials.setActive(port, value)
            onEditRequested: port => section.editRequested(port)
            onTestRequested: port => section.testRequested(port)
        }
    }
}
