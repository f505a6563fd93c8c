import QtQuick
import Qt5Compat.GraphicalEffects
import Quillomat

// A payment method: its icon, drawn white, and its title on a raised button.
AppButton {
    id: button
    property string iconName
    opacity: enabled ? 1 : 0.4

    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 14
            SvgIcon {
                id: icon
                objectName: "paymentMethodIcon"
                anchors.verticalCenter: parent.verticalCenter
                size: label.font.pixelSize * 1.4
                name: button.iconName
                // The line icons are drawn dark: keep their shape, fill it white.
                layer.enabled: true
                layer.effect: ColorOverlay { color: "white" }
            }
            AppText {
                id: label
                anchors.verticalCenter: parent.verticalCenter
                text: button.text
                textStyle: TextStyle { size: button.look.size; weight: Font.Medium; color: button.look.text }
                wrapMode: Text.NoWrap
            }
        }
    }
}
