import QtQuick
import QtQuick.Controls.Basic
import Quillomat

// A round flat button showing only an icon; the accessible name says what it does.
RoundButton {
    id: button
    property string iconName
    property color tone: Theme.iconColor
    property string accessibleName

    flat: true
    padding: 6
    icon.source: AssetCatalog.url("icons/" + iconName + ".svg")
    icon.width: 20
    icon.height: 20
    icon.color: tone
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.onPressAction: if (button.enabled) button.clicked()
}
