import QtQuick
import Quillomat

// The starting modes of the chosen machine. The page's order holder lives as long as the page
// on the router's stack (made for the machine in its "deviceSerial" parameter).
ShellScreen {
    id: screen
    objectName: "startingModePage"
    // Read through PageStates.orderProvider so the binding runs again once the holder is
    // registered: the page is built before that, and a bare call stayed null for good.
    readonly property OrderProvider orderProvider: PageStates.orderProvider ? PageStates.orderProviderFor(routeState.key) : null

    StartingModeBodyWidget {
        anchors.fill: parent
        orderProvider: screen.orderProvider
        entranceAllowed: screen.pageIn
    }
}
