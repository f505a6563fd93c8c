import QtQuick

// The look of a raised button: colours, text size and the box around the text.
QtObject {
    property color background
    property color text
    property real size: 15
    property real minHeight: 40
    property real radius: 10
    property real padding: 12
    // Height of the button above the page: 0 casts no shadow.
    property real elevation: 0
}
