import QtQuick
import QtQuick.Layouts
import Quillomat

// Shown for a location that matches no route; its button goes home.
Rectangle {
    property var routeState: ({})
    color: Theme.backgroundColor

    ColumnLayout {
        anchors.centerIn: parent
        spacing: Theme.infoBoxPadding * 2
        AppText {
            Layout.alignment: Qt.AlignHCenter
            text: Catalogue.text("pageNotFound")
            textStyle: Theme.headlineMedium
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        AppButton {
            objectName: "errorPageHome"
            Layout.alignment: Qt.AlignHCenter
            text: Catalogue.text("goToHomePage")
            onClicked: Router.home()
        }
    }
}
