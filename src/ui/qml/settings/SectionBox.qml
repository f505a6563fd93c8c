import QtQuick
import Quillomat

// The frame around one settings section: as high as what it holds.
Box {
    id: frame
    default property alias body: holder.data
    decoration: Theme.boxDecorationNormal
    implicitHeight: holder.childrenRect.height + Theme.infoBoxPadding * 2

    Item {
        id: holder
        x: Theme.infoBoxPadding
        y: Theme.infoBoxPadding
        width: frame.width - Theme.infoBoxPadding * 2
        height: childrenRect.height
    }
}
