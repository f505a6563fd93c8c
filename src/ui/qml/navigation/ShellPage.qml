import QtQuick
import QtQuick.Controls.Basic
import Quillomat

// The page around one customer screen: creates the page's MyScrollController, starts it
// following, and builds the screen with the route's state.
Item {
    id: page
    property var routeState: ({})
    property url screenUrl

    MyScrollController {
        id: scroll
    }

    Loader {
        id: screen
        objectName: "shellScreen"
        anchors.fill: parent
    }

    Component.onCompleted: {
        scroll.initOffset()
        screen.setSource(screenUrl, { routeState: routeState, scrollController: scroll,
                                      pageIn: Qt.binding(() => page.StackView.status === StackView.Active) })
    }
}
