import QtQuick
import Quillomat

// Stands in for a customer screen that is not built yet: its title row only.
ShellScreen {
    id: screen

    function titleKey(route: int): string {
        switch (route) {
        case Routes.MachineStartingMode: return "selectYourLaunchingMode"
        case Routes.OrderContactPage: return "contactInformation"
        case Routes.CloseDoorPage: return "closeTheDoor"
        case Routes.PaymentPage: return "selectHowYouWannaPay"
        case Routes.PaymentCompletePage: return "thankYouForYourPurchaseMessage"
        default: return "appName"
        }
    }

    NavigationTitle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: Theme.infoBoxPadding * 2
        title: Catalogue.text(screen.titleKey(screen.routeState.route))
    }
}
