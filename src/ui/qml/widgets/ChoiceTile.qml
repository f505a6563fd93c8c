import QtQuick
import Quillomat

// One tile of a choice (a machine, a starting mode): its text in a white rounded box. It grows
// in after `appearDelay` once `entranceAllowed`, so the tiles of a group come one after the other.
Box {
    id: tile
    property string text
    property int appearDelay: 0
    property bool entranceAllowed: true
    signal tapped()

    decoration: Theme.boxDecorationNormal
    color: tap.pressed ? Qt.rgba(0, 0.345, 0.588, 0.07) : Theme.backgroundColor
    width: 260 * Styling.textScale
    height: 120 * Styling.textScale
    opacity: 0
    scale: 0.8

    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: if (tile.enabled) tile.tapped()

    AppText {
        anchors.fill: parent
        anchors.margins: Theme.infoBoxPadding
        text: tile.text
        announced: false
        textStyle: Theme.titleLarge
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    TapHandler {
        id: tap
        onTapped: tile.tapped()
    }
    // Once: a page that shows again keeps its tiles as they are.
    onEntranceAllowedChanged: if (entranceAllowed && opacity === 0) entrance.start()
    Component.onCompleted: if (entranceAllowed) entrance.start()
    SequentialAnimation {
        id: entrance
        PauseAnimation { duration: tile.appearDelay }
        ParallelAnimation {
            NumberAnimation { target: tile; property: "opacity"; to: 1; duration: 250 }
            NumberAnimation { target: tile; property: "scale"; to: 1; duration: 250; easing.type: Easing.OutBack }
        }
    }
}
