import QtQuick
import Quillomat

// Inside a dialog's card: the title at the top start corner when there is one, the close cross
// at the top end corner, and the content built by `builder`, fading in. Content with a
// `dialog` property is handed the dialog, to close it with a result (`dialog.done(value)`).
Item {
    id: body
    property var dialog
    property string title
    property Component builder
    signal closeRequested()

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
    Loader {
        id: content
        objectName: "dialogContent"
        anchors.fill: parent
        anchors.topMargin: body.title !== "" ? titleText.height + Theme.infoBoxPadding * 2
                                             : cross.height + Theme.infoBoxPadding
        sourceComponent: body.builder
        opacity: 0
        onLoaded: {
            if ("dialog" in item)
                item["dialog"] = body.dialog
            fadeIn.start()
        }
    }
    NumberAnimation {
        id: fadeIn
        target: content
        property: "opacity"
        to: 1
        duration: 300
    }
}
