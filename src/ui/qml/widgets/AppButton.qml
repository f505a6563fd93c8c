import QtQuick
import QtQuick.Controls.Basic
import Quillomat

// The raised button of the theme. Inside the screen frame it takes the frame's look (higher,
// rounder, roomier) by itself: the look follows Styling.framed, inherited from its ancestors.
Button {
    id: button
    readonly property ButtonLook look: Styling.framed ? Theme.frameRaisedButton : Theme.raisedButton

    padding: look.padding
    implicitHeight: Math.max(look.minHeight, implicitContentHeight + topPadding + bottomPadding)
    Accessible.role: Accessible.Button
    Accessible.name: text
    // A disabled button refuses assistive technology's press as it refuses a finger.
    Accessible.onPressAction: if (button.enabled) button.clicked()

    contentItem: AppText {
        text: button.text
        announced: false
        textStyle: TextStyle { size: button.look.size; weight: Font.Medium; color: button.look.text }
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        wrapMode: Text.NoWrap
    }
    background: Item {
        Shadow {
            objectName: "buttonShadow"
            anchors.fill: parent
            visible: button.look.elevation > 0
            radius: button.look.radius
            blur: button.look.elevation
            offsetY: button.look.elevation / 2
            color: Qt.rgba(0, 0, 0, 0.3)
        }
        Rectangle {
            anchors.fill: parent
            radius: button.look.radius
            color: button.down ? Qt.darker(button.look.background, 1.2) : button.look.background
        }
    }
}
