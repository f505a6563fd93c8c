import QtQuick
import Quillomat

// Base of every customer screen: shown inside the frame (whose text scale and button look it
// inherits), handed its route state (location, route and decoded query) and its page's
// scroll controller.
Item {
    property var routeState: ({})
    property MyScrollController scrollController: null
    // False while the page is still coming in: the navigator takes no touch until its
    // transition ends, so whatever a customer could tap (the tiles) waits for this to show.
    property bool pageIn: true
}
