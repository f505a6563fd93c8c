import QtQuick
import QtQuick.Controls.Basic
import Quillomat

// A flat button in one of the theme's other looks (outlined, text): bold text, no shadow.
Button {
    id: button
    property ButtonLook look: Theme.outlinedButton

    padding: look.padding
    implicitHeight: Math.max(look.minHeight, implicitContentHeight + topPadding + bottomPadding)
    Accessible.role: Accessible.Button
    Accessible.name: text
    // A disabled button refuses assistive technology's press as it refuses a finger.
    Accessible.onPressAction: if (button.enabled) button.clicked()

    contentItem: AppText {
        text: button.text
        announced: false
        textStyle: TextStyle { size: button.look.size; weight: Font.Bold; color: button.look.text }
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        wrapMode: Text.NoWrap
    }
    background: Rectangle {
        radius: button.look.radius
        color: button.down ? Qt.rgba(0, 0.345, 0.588, 0.15) : button.look.background
    }
}
