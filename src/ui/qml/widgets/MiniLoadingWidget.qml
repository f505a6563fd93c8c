import QtQuick
import Quillomat

// The wave indicator where the caller puts it.
WaveIndicator {
    barWidth: 4
    maxHeight: 20
}
