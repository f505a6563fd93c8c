import QtQuick
import QtQuick.Controls.Basic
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

    // A tap that no control takes removes the focus from a text field.
    FocusReleaser {
        window: window
    }

    Loader {
        id: screens
        objectName: "screenTree"
        property string key: "APP - " + LanguageProvider.languageCode
        anchors.fill: parent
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

    // Dialogs blur the screens under their veil.
    Component.onCompleted: DialogService.backdrop = screens

    ToastOverlay {}
}
