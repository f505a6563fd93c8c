import QtQuick
import QtQuick.Layouts
import Quillomat

// One starting mode in the machine editor: "Click to Edit" until it has a name, else its first
// name, its starting value and a red delete button. Tapping it opens the mode dialog.
Box {
    id: tileView
    objectName: "modeTile"
    required property SerialEditorState editor
    required property int index
    // {named, title, startingValueText}
    required property var tile
    signal editRequested(int index)

    decoration: Theme.boxDecorationNormal
    implicitHeight: 48
    Accessible.role: Accessible.Button
    Accessible.name: tileView.tile.named ? tileView.tile.title : Catalogue.text("clickToEdit")
    Accessible.onPressAction: tileView.openEditor()

    function openEditor() {
        tileView.editRequested(tileView.index)
    }

    TapHandler {
        onTapped: tileView.openEditor()
    }
    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: Theme.infoBoxPadding
        anchors.rightMargin: 4
        spacing: Theme.infoBoxPadding
        AppText {
            Layout.fillWidth: true
            text: tileView.tile.title
            announced: false
            textStyle: Theme.titleMedium
            elide: Text.ElideRight
            wrapMode: Text.NoWrap
        }
        AppText {
            visible: tileView.tile.named
            text: tileView.tile.startingValueText
            textStyle: TextStyle { size: 14; weight: Font.Normal; color: Theme.secondaryTextColor }
        }
        IconButton {
            objectName: "deleteMode"
            visible: tileView.tile.named
            iconName: "delete"
            tone: Theme.redErrorColor
            accessibleName: Catalogue.text("deleteMode")
            onClicked: tileView.editor.deleteMode(tileView.index)
        }
    }

}
