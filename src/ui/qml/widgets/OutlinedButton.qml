import QtQuick
import QtQuick.Controls.Basic
import Quillomat

// The outlined button of the theme: brand-blue bold text on a faint brand-blue ground.
Button {
    id: button

    padding: 12
    leftPadding: 28
    rightPadding: 28
    Accessible.role: Accessible.Button
    Accessible.name: text
    // A disabled button refuses assistive technology's press as it refuses a finger.
    Accessible.onPressAction: if (button.enabled) button.clicked()

    contentItem: AppText {
        text: button.text
        announced: false
        textStyle: TextStyle { size: Theme.outlinedButton.size; weight: Font.Bold; color: Theme.outlinedButton.text }
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        radius: Theme.outlinedButton.radius
        color: button.down ? Qt.rgba(0, 0.345, 0.588, 0.15) : Theme.outlinedButton.background
    }
}
