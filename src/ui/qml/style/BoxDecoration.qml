import QtQuick

// A named decoration: a white box with rounded corners and either a thin border or a soft shadow.
QtObject {
    property real radius: 20
    property color borderColor: "transparent"
    property real borderWidth: 0
    property bool shadow: false
}
