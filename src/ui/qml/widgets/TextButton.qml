import QtQuick
import QtQuick.Controls.Basic
import Quillomat

// The flat text button of the theme: bold text in the text-button colour, no background.
Button {
    id: button
    property real textScale: Theme.appTextScale

    flat: true
    padding: 8
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: clicked()

    contentItem: AppText {
        text: button.text
        textStyle: ({ size: Theme.textButton.size, weight: Font.Bold, color: Theme.textButton.text })
        textScale: button.textScale
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.NoWrap
    }
    background: Rectangle {
        radius: Theme.textButton.radius
        color: button.down ? Qt.rgba(0.4, 0.43, 0.93, 0.12) : "transparent"
    }
}
