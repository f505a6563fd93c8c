import QtQuick
import Quillomat

// Stands in for a customer screen whose row in the route table names no file yet: its title
// row only.
ShellScreen {
    NavigationTitle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: Theme.infoBoxPadding * 2
        title: Catalogue.text("appName")
    }
}
