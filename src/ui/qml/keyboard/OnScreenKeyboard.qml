import QtQuick
import QtQuick.VirtualKeyboard
import QtQuick.VirtualKeyboard.Settings
import Quillomat

// The console's own keyboard, across the bottom of the window. It rises when a text field takes
// the focus and goes when the field loses it. It types in the layout of the language the customer
// chose, and its switch key offers the console's languages only. A public screen must not suggest
// what the last person typed: no word prediction, no dictionary, nothing learnt.
InputPanel {
    id: panel
    objectName: "onScreenKeyboard"
    // In the window's coordinates. Where the keyboard's top stands once it is up: what lies below it is covered.
    readonly property real raisedTop: Window.height - height
    // The letters of the English, French and Spanish layouts (Arabic has no capitals).
    readonly property string nameLetters: "abcdefghijklmnopqrstuvwxyz\u00e0\u00e1\u00e2\u00e4\u00e6\u00e7\u00e8\u00e9\u00ea\u00eb\u00ec\u00ed\u00ee\u00ef\u00f1\u00f2\u00f3\u00f4\u00f6\u00f9\u00fa\u00fb\u00fc\u00ff\u0153"

    y: active ? raisedTop : Window.height
    width: parent ? parent.width : 0
    // Out of sight is out of the accessibility tree too.
    visible: active || slide.running
    Behavior on y {
        NumberAnimation {
            id: slide
            duration: 200
            easing.type: Easing.OutCubic
        }
    }

    KeyboardKeys {
        objectName: "keyboardKeys"
        keyboard: panel.keyboard
        // A code typed under someone's eyes is not repeated larger above the keys.
        previewHidden: (InputContext.inputMethodHints & Qt.ImhHiddenText) !== 0
        functionNames: {
            LanguageProvider.localeName // the names follow the console's language
            return {
                "BackspaceKey": Catalogue.text("keyboardDelete"),
                "ChangeLanguageKey": Catalogue.text("keyboardLanguage"),
                "EnterKey": Catalogue.text("enter"),
                "HideKeyboardKey": Catalogue.text("keyboardHide"),
                "ShiftKey": Catalogue.text("keyboardShift"),
                "SpaceKey": Catalogue.text("keyboardSpace"),
                "SymbolModeKey": Catalogue.text(panel.keyboard.symbolMode ? "keyboardLetters" : "keyboardSymbols")
            }
        }
    }

    Binding {
        target: VirtualKeyboardSettings
        property: "locale"
        value: OwnKeyboard.layoutFor(LanguageProvider.languageCode)
    }

    Component.onCompleted: {
        VirtualKeyboardSettings.activeLocales = OwnKeyboard.layouts
        // The plain input method: no prediction, no word list, no user dictionary.
        VirtualKeyboardSettings.defaultInputMethodDisabled = true
        VirtualKeyboardSettings.defaultDictionaryDisabled = true
        VirtualKeyboardSettings.fullScreenMode = false
        // Where the keyboard starts words with a capital by itself, the text is a name (a
        // customer's, a device's, a machine's): every word of it starts with one. The keyboard
        // capitalises after a space that follows the end of a sentence, so here a letter ends one.
        InputContext.priv.shiftHandler.sentenceEndingCharacters = ".!?" + panel.nameLetters + panel.nameLetters.toUpperCase()
    }
}
