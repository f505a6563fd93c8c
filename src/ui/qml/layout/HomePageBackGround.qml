import QtQuick
import Quillomat

// The photograph, fading in over 3 s when the frame first shows, under a light veil. The
// picture is blurred once, ahead of time; nothing here redraws after the fade. So blurred, it
// loses nothing when decoded at half its size (960 x 600) and stretched: a quarter of the
// memory, on the screen all day.
Item {
    Image {
        id: photo
        anchors.fill: parent
        source: AssetCatalog.url("images/background_blurred.jpg")
        fillMode: Image.PreserveAspectCrop
        sourceSize.width: 480
        sourceSize.height: 300
        asynchronous: true
        opacity: 0
    }
    OpacityAnimator {
        target: photo
        from: 0
        to: 1
        duration: 3000
        running: photo.status === Image.Ready
    }
    Rectangle {
        anchors.fill: parent
        color: Theme.backgroundColor
        opacity: 0.25
    }
}
