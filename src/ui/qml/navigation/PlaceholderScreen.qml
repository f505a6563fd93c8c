import QtQuick
import Quillomat

// Stands in for a customer screen that is not built yet: its title row only.
ShellScreen {
    id: screen
    readonly property var titles: ({
        "Routes.machineStartingMode": "selectYourLaunchingMode",
        "Routes.orderContactPage": "contactInformation",
        "Routes.closeDoorPage": "closeTheDoor",
        "Routes.paymentPage": "selectHowYouWannaPay",
        "Routes.paymentCompletePage": "thankYouForYourPurchaseMessage"
    })

    NavigationTitle {
        x: Theme.infoBoxPadding * 2
        y: Theme.infoBoxPadding * 2
        title: Catalogue.text(screen.titles[screen.routeState.route] || "appName")
        textScale: screen.textScale
    }
}
