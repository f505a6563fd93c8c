import QtQuick
import Quillomat

// Inside a dialog's card: the title at the top start corner when there is one, the close cross
// at the top end corner, and the content built by `builder`, fading in. Content with a
// `dialog` property is handed the dialog, to close it with a result (`dialog.done(value)`).
// The body is as tall as its content wants (the content's implicit height); when the card
// cannot grow that far, the content scrolls under the title.
Item {
    id: body
    property var dialog
    property string title
    property Component builder
    signal closeRequested()

    readonly property real contentTop: body.title !== "" ? titleText.height + Theme.infoBoxPadding * 2
                                                         : cross.height + Theme.infoBoxPadding
    implicitHeight: contentTop + content.implicitHeight

    AppText {
        id: titleText
        objectName: "dialogTitle"
        visible: body.title !== ""
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.right: cross.left
        text: body.title
        textStyle: Theme.titleLarge
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    CloseCross {
        id: cross
        objectName: "dialogClose"
        anchors.right: parent.right
        anchors.top: parent.top
        onClicked: body.closeRequested()
    }
    Flickable {
        id: area
        objectName: "dialogContent"
        anchors.fill: parent
        anchors.topMargin: body.contentTop
        contentWidth: width
        contentHeight: content.height
        clip: contentHeight > height
        boundsBehavior: Flickable.StopAtBounds
        opacity: 0
        Loader {
            id: content
            width: area.width
            // At least the room it has, so content that fills its parent still does.
            height: Math.max(implicitHeight, area.height)
            sourceComponent: body.builder
            onLoaded: {
                if ("dialog" in item)
                    item["dialog"] = body.dialog
                fadeIn.start()
            }
        }
    }
    NumberAnimation {
        id: fadeIn
        target: area
        property: "opacity"
        to: 1
        duration: 300
    }
}
