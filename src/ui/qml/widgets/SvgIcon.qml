import QtQuick
import Quillomat

// One of the console's line icons, rasterised at its size on screen; nothing when missing.
Image {
    property string name
    property real size: 24
    source: AssetCatalog.url("icons/" + name + ".svg")
    sourceSize.width: size
    sourceSize.height: size
    width: size
    height: size
    fillMode: Image.PreserveAspectFit
}
