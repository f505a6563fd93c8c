import QtQuick
import Quillomat

// The starting modes of the chosen machine. The page's order holder lives as long as the page
// on the router's stack (made for the machine in its "deviceSerial" parameter).
ShellScreen {
    id: screen
    objectName: "startingModePage"
    readonly property OrderProvider orderProvider: PageStates.orderProviderFor(routeState.key)

    StartingModeBodyWidget {
        anchors.fill: parent
        orderProvider: screen.orderProvider
    }
}
