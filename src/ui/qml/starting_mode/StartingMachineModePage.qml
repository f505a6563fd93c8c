import QtQuick
import Quillomat

// The starting modes of the chosen machine. The page's order holder lives as long as the page
// on the router's stack (made for the machine in its "deviceSerial" parameter).
ShellScreen {
    id: screen
    objectName: "startingModePage"
    // The page is built before its holder exists: PageStates.holders tells when it comes.
    readonly property OrderProvider orderProvider: PageStates.holders[routeState.key] || null

    StartingModeBodyWidget {
        anchors.fill: parent
        orderProvider: screen.orderProvider
    }
}
