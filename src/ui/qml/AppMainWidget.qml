import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Quillomat

// The application object: the window, the screens under the router, dialogs above them and
// the toasts above everything, dialogs and their veil included.
// A change of the language code builds every screen anew (texts, fields, timers start over);
// the router keeps its stack, so the same screens come back. A reload of the same language
// keeps the screens.
ApplicationWindow {
    id: window
    width: 1280
    height: 800
    visible: true
    color: Theme.backgroundColor
    title: { LanguageProvider.localeName; return Catalogue.text("appName") }
    font.family: Theme.fontFamily
    // Arabic reads from the right: every screen, row and table starts there, dialogs and toasts
    // too. Pictures and the QR code are placed, never drawn mirrored.
    LayoutMirroring.enabled: LanguageProvider.rightToLeft
    LayoutMirroring.childrenInherit: true

    // A tap that no control takes removes the focus from a text field, and so does every move to
    // another screen: the on-screen keyboard goes with the focus.
    FocusReleaser {
        id: focusReleaser
        window: window
        keyboard: window.keyboard
    }
    Connections {
        target: Router
        function onStackChanged() {
            focusReleaser.release()
        }
    }

    readonly property OnScreenKeyboard keyboard: keyboardLoader.item as OnScreenKeyboard

    // The field being typed in stays above the keyboard: the lists around it scroll it up as far
    // as they can, and the screens move up for the rest (a dialog keeps above it by itself).
    function updateLift() {
        const field = window.activeFocusItem
        let inScreens = false
        for (let item = field; item; item = item.parent)
            inScreens = inScreens || item === screens
        if (!keyboard || !keyboard.active || !inScreens) {
            screensLift.y = 0
            return
        }
        let bottom = field.mapToItem(screens, 0, field.height).y + Theme.infoBoxPadding
        for (let item = field.parent; item && item !== screens; item = item.parent) {
            const list = item as Flickable
            if (!list)
                continue
            const shown = Math.min(keyboard.raisedTop, list.mapToItem(screens, 0, list.height).y)
            // The list's own units: it may be drawn scaled.
            const unit = list.mapToItem(screens, 0, 1).y - list.mapToItem(screens, 0, 0).y
            const room = Math.max(0, list.contentHeight - list.height - list.contentY)
            const scroll = Math.min(room, Math.max(0, (bottom - shown) / unit))
            list.contentY += scroll
            bottom -= scroll * unit
        }
        screensLift.y = -Math.max(0, bottom - keyboard.raisedTop)
    }
    onActiveFocusItemChanged: updateLift()
    onHeightChanged: updateLift()

    Loader {
        id: screens
        objectName: "screenTree"
        property string key: "APP - " + LanguageProvider.languageCode
        anchors.fill: parent
        transform: Translate {
            id: screensLift
            Behavior on y {
                NumberAnimation {
                    duration: 200
                    easing.type: Easing.OutCubic
                }
            }
        }
        // The first build runs after the window's first frame, so the kiosk shows light at once;
        // a language change rebuilds at once, so the window is never seen without its screens.
        asynchronous: true
        onLoaded: asynchronous = false
        sourceComponent: RootNavigator {}
        onKeyChanged: {
            active = false
            active = true
        }
    }

    // The console's own keyboard lies above the dialogs, beside their layer rather than in it: a
    // modal dialog's layer keeps a finger's release from the keys. Another input method brings a
    // keyboard of its own.
    Loader {
        id: keyboardLoader
        parent: window.contentItem.parent
        // Sized by the keyboard, which sets its own height from its width.
        width: parent.width
        z: T.Overlay.overlay.z + 1
        active: OwnKeyboard.inUse
        sourceComponent: OnScreenKeyboard {}
    }
    Connections {
        target: window.keyboard
        function onActiveChanged() {
            window.updateLift()
        }
        function onRaisedTopChanged() {
            window.updateLift()
        }
    }

    // Dialogs blur the screens under their veil, and stay above the keyboard.
    Component.onCompleted: DialogService.backdrop = screens
    Binding {
        target: DialogService
        property: "keyboardTop"
        value: window.keyboard && window.keyboard.active ? window.keyboard.raisedTop : window.height
    }

    ToastOverlay {}
}
