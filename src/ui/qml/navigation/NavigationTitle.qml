import QtQuick
import QtQuick.Controls.Basic
import Quillomat

// The title row of a screen: a back button while the router can pop, then the title. Both
// slide in from the left and fade in, one after the other.
Row {
    id: row
    property string title
    property real textScale: Theme.appTextScale

    spacing: 12

    RoundButton {
        id: back
        objectName: "navigationBack"
        visible: Router.canPop
        width: 25 * row.textScale
        height: width
        anchors.verticalCenter: parent.verticalCenter
        padding: 0
        flat: true
        icon.source: AssetCatalog.url("icons/back.svg")
        icon.width: width * 0.6
        icon.height: width * 0.6
        icon.color: Theme.iconColor
        Accessible.role: Accessible.Button
        Accessible.name: Catalogue.text("a11yBack")
        Accessible.onPressAction: clicked()
        onClicked: Router.pop()
        transform: Translate { id: backShift }
    }
    AppText {
        id: heading
        anchors.verticalCenter: parent.verticalCenter
        text: row.title
        textStyle: ({ size: 19, weight: Theme.titleLarge.weight })
        textScale: row.textScale
        Accessible.role: Accessible.Heading
        Accessible.name: text
        transform: Translate { id: headingShift }
    }
    SlideIn { item: back; shift: backShift }
    SlideIn { item: heading; shift: headingShift; delay: 120 }
}
