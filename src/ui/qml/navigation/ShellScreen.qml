import QtQuick
import Quillomat

// Base of every customer screen: shown inside the frame, at the frame's text scale, handed its
// route state (location and decoded query) and its page's scroll controller.
Item {
    property var routeState: ({})
    property MyScrollController scrollController: null
    property real textScale: Theme.frameTextScale
}
