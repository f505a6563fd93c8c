import QtQuick
import Quillomat

// Shown for an empty list: the empty-box animation, looping.
LottiePlayer {
    source: AssetCatalog.url("lottie/empty.json")
}
