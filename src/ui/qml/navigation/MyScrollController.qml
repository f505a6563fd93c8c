import QtQuick

// One per page inside the frame: keeps the page's scroll position in `_offset` once
// `initOffset` has been called and a scrolling area is attached.
QtObject {
    id: controller
    property Flickable scrollController: null
    property real _offset: 0
    property bool _following: false

    function initOffset() {
        _following = true
    }

    readonly property Connections _follow: Connections {
        target: controller._following ? controller.scrollController : null
        function onContentYChanged() { controller._offset = controller.scrollController.contentY }
    }
}
