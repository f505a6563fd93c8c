import QtQuick
import Quillomat

// The starting modes of the chosen machine. The page's order holder (made by the router for
// this page, for the machine in its "deviceSerial" parameter) comes in as `orderProvider`.
ShellScreen {
    id: screen
    objectName: "startingModePage"
    property QtObject orderProvider: null

    StartingModeBodyWidget {
        anchors.fill: parent
        orderProvider: screen.orderProvider
        textScale: screen.textScale
    }
}
