import QtQuick
import QtQuick.Layouts
import Quillomat

// One launch method: its icon, title and description; the chosen one wears a 2 px border in
// its colour.
Box {
    id: card
    property string title
    property string description
    property string iconName
    property color tone
    property bool selected: false
    signal chosen()

    decoration: Theme.boxDecorationNormal
    implicitHeight: content.implicitHeight + Theme.infoBoxPadding * 2
    Accessible.role: Accessible.RadioButton
    Accessible.name: title
    Accessible.description: description
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.onPressAction: chosen()

    Rectangle {
        anchors.fill: parent
        radius: card.radius
        color: "transparent"
        border.width: 2
        border.color: card.selected ? card.tone : "transparent"
        Behavior on border.color { ColorAnimation { duration: 500 } }
    }
    ColumnLayout {
        id: content
        x: Theme.infoBoxPadding
        y: Theme.infoBoxPadding
        width: card.width - Theme.infoBoxPadding * 2
        spacing: 6
        TintedIcon {
            iconName: card.iconName
            color: card.tone
            size: 32
        }
        AppText {
            Layout.fillWidth: true
            text: card.title
            announced: false
            textStyle: Theme.titleLarge
        }
        AppText {
            Layout.fillWidth: true
            text: card.description
            announced: false
            textStyle: TextStyle { size: 14; weight: Font.Normal; color: Theme.secondaryTextColor }
        }
    }
    TapHandler {
        onTapped: card.chosen()
    }
}
