import QtQuick
import QtQuick.Controls.impl
import Quillomat

// One of the console's line icons drawn in a colour of the caller's choice.
IconImage {
    // IconImage's own `name` (a theme icon) is final: ours names a file of the console's icons.
    property string iconName
    property real size: 24
    source: AssetCatalog.url("icons/" + iconName + ".svg")
    sourceSize.width: size
    sourceSize.height: size
    width: size
    height: size
    fillMode: Image.PreserveAspectFit
}
