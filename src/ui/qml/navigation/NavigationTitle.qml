import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillomat

// The title row of a screen: a back button while the router can pop, then the title, cut short
// with an ellipsis when the row is too narrow. Both slide in from the left and fade in, one
// after the other. Give it a width (anchor its sides) so a long title elides.
RowLayout {
    id: row
    property string title

    spacing: 12

    RoundButton {
        id: back
        objectName: "navigationBack"
        visible: Router.canPop
        Layout.preferredWidth: 25 * Styling.textScale
        Layout.preferredHeight: Layout.preferredWidth
        Layout.alignment: Qt.AlignVCenter
        padding: 0
        flat: true
        // Without its icon the button still shows, as a chevron in text.
        display: AssetCatalog.exists("icons/back.svg") ? AbstractButton.IconOnly : AbstractButton.TextOnly
        text: "‹"
        font.pixelSize: 25 * Styling.textScale
        icon.source: AssetCatalog.url("icons/back.svg")
        icon.width: width * 0.6
        icon.height: width * 0.6
        icon.color: Theme.iconColor
        Accessible.role: Accessible.Button
        Accessible.name: Catalogue.text("back")
        Accessible.onPressAction: clicked()
        onClicked: Router.back()
        transform: Translate { id: backShift }
    }
    AppText {
        id: heading
        objectName: "navigationTitle"
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignVCenter
        text: row.title
        textStyle: Theme.navigationTitle
        wrapMode: Text.NoWrap
        elide: Text.ElideRight
        Accessible.role: Accessible.Heading
        Accessible.name: text
        transform: Translate { id: headingShift }
    }
    SlideIn { item: back; shift: backShift }
    SlideIn { item: heading; shift: headingShift; delay: 120 }
}
