import QtQuick
import Quillomat

// The wave indicator centred in the space it is given.
Item {
    WaveIndicator {
        anchors.centerIn: parent
    }
}
