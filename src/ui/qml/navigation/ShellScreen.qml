import QtQuick
import Quillomat

// Base of every customer screen: shown inside the frame (whose text scale and button look it
// inherits), handed its route state (location, route and decoded query) and its page's
// scroll controller.
Item {
    property var routeState: ({})
    property MyScrollController scrollController: null
}
