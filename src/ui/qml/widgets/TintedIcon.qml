import QtQuick
import QtQuick.Controls.impl
import Quillomat

// One of the console's line icons drawn in a colour of the caller's choice.
IconImage {
    property string name
    property real size: 24
    source: AssetCatalog.url("icons/" + name + ".svg")
    sourceSize: Qt.size(size, size)
    width: size
    height: size
    fillMode: Image.PreserveAspectFit
}
