import QtQuick

// The look of a text field: corners, border colours and widths, text sizes.
QtObject {
    property real radius: 12
    property color border: "#9E9E9E"
    property color focusedBorder
    property real focusedWidth: 2
    property color errorBorder
    property real labelSize: 15
    property real floatingLabelSize: 18
    property real hintSize: 15
}
