import QtQuick
import QtQuick.Controls.Basic
import Quillomat

// The raised button of the theme; inside the frame pass `look: Theme.frameRaisedButton`.
Button {
    id: button
    property var look: Theme.raisedButton
    property real textScale: Theme.appTextScale

    padding: look.padding !== undefined ? look.padding : 12
    implicitHeight: Math.max(look.minHeight, implicitContentHeight + topPadding + bottomPadding)
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: clicked()

    contentItem: AppText {
        text: button.text
        textStyle: ({ size: button.look.size, weight: Font.Medium, color: button.look.text })
        textScale: button.textScale
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        radius: button.look.radius
        color: button.down ? Qt.darker(button.look.background, 1.2) : button.look.background
    }
}
