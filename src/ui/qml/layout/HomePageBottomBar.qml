import QtQuick
import QtQuick.Controls.Basic
import Quillomat

// The version on the left, the settings button on the right, in the strip under the home card.
// The content panel covers the bar on every customer screen but home.
Item {
    id: bar
    implicitHeight: 48

    VersionNumberWidget {
        anchors.left: parent.left
        anchors.leftMargin: Theme.infoBoxPadding
        anchors.verticalCenter: parent.verticalCenter
    }
    ToolButton {
        objectName: "settingsButton"
        readonly property real side: Math.min(bar.height * 0.8, 26 * Styling.textScale)
        anchors.right: parent.right
        anchors.rightMargin: Theme.infoBoxPadding / 2
        anchors.verticalCenter: parent.verticalCenter
        opacity: 0.7
        // Without its icon the button still shows, as its name.
        display: AssetCatalog.exists("icons/settings.svg") ? AbstractButton.IconOnly : AbstractButton.TextOnly
        text: Catalogue.text("settings")
        font.family: Theme.fontFamily
        font.pixelSize: Math.round(Theme.versionText.size * Styling.textScale)
        icon.source: AssetCatalog.url("icons/settings.svg")
        icon.width: side
        icon.height: side
        icon.color: Theme.iconColor
        Accessible.role: Accessible.Button
        Accessible.name: text
        Accessible.onPressAction: clicked()
        onClicked: Router.toSettings()
    }
}
