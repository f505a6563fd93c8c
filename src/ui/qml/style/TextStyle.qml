import QtQuick

// One text style of the theme: its design size (before the text scale in force), weight and colour.
QtObject {
    property real size: 16
    property int weight: Font.Normal
    property color color: "black"
}
