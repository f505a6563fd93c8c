pragma Singleton
import QtQuick

// showMyDialog: opens a MyDialog above everything in the window of `context`. The returned
// dialog tells its result through `finished(result)`: the value the content closed it with,
// or undefined when it was closed by its cross or a tap outside the card. The dialog belongs
// to `context`: it closes when that item goes (its page left the stack).
QtObject {
    // What the veil of a dialog blurs: the screens (the application object sets it).
    property Item backdrop: null
    // Where the on-screen keyboard's top stands in the window while it is up (the window's height
    // while it is down): a dialog keeps its fields above it.
    property real keyboardTop: 0
    // Loaded on first use: a singleton that named the dialog type would load with the module.
    property Component dialogComponent: null

    function showMyDialog(context, builder, title) {
        if (!dialogComponent)
            dialogComponent = Qt.createComponent(Qt.resolvedUrl("MyDialog.qml"))
        if (dialogComponent.status !== Component.Ready) {
            console.warn(dialogComponent.errorString())
            return null
        }
        const dialog = dialogComponent.createObject(context.Window.window.contentItem,
                                                    { builder: builder, title: title || "", owner: context })
        dialog.open()
        return dialog
    }
}
