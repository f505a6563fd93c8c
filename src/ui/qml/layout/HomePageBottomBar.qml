import QtQuick
import QtQuick.Controls.Basic
import Quillomat

// The version on the left, the settings button on the right. The content panel covers the bar
// on every customer screen but home.
Item {
    implicitHeight: 48

    VersionNumberWidget {
        anchors.left: parent.left
        anchors.leftMargin: Theme.infoBoxPadding
        anchors.verticalCenter: parent.verticalCenter
    }
    ToolButton {
        objectName: "settingsButton"
        anchors.right: parent.right
        anchors.rightMargin: Theme.infoBoxPadding / 2
        anchors.verticalCenter: parent.verticalCenter
        opacity: 0.7
        icon.source: AssetCatalog.url("icons/settings.svg")
        icon.width: 26
        icon.height: 26
        icon.color: Theme.iconColor
        Accessible.role: Accessible.Button
        Accessible.name: Catalogue.text("settings")
        Accessible.onPressAction: clicked()
        onClicked: Router.push("/settings")
    }
}
