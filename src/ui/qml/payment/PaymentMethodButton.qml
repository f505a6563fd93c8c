import QtQuick
import Qt5Compat.GraphicalEffects
import Quillomat

// A payment method: its icon, drawn white, and its title on a raised button.
AppButton {
    id: button
    property string iconName
    opacity: enabled ? 1 : 0.4

    // No ids inside: the content item is a deferred property.
    contentItem: Item {
        implicitWidth: children[0].implicitWidth
        implicitHeight: children[0].implicitHeight
        Row {
            anchors.centerIn: parent
            spacing: 14
            SvgIcon {
                objectName: "paymentMethodIcon"
                anchors.verticalCenter: parent.verticalCenter
                size: Math.round(button.look.size * Styling.textScale) * 1.4
                name: button.iconName
                // The line icons are drawn dark: keep their shape, fill it white.
                layer.enabled: true
                layer.effect: ColorOverlay { color: "white" }
            }
            AppText {
                anchors.verticalCenter: parent.verticalCenter
                text: button.text
                textStyle: TextStyle { size: button.look.size; weight: Font.Medium; color: button.look.text }
                wrapMode: Text.NoWrap
            }
        }
    }
}
