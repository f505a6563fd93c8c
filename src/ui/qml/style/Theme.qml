pragma Singleton
import QtQuick
import Quillomat

// The one light theme of the console: colours, text styles, component looks and the named
// decorations. Sizes are the design's logical sizes; views multiply them by the text scale
// in force (Styling.textScale: 0.9 for the application, 1.7 inside the screen frame).
QtObject {
    id: theme

    // Colours with a meaning.
    readonly property color brandBlue: "#005896"
    readonly property color redErrorColor: "#F03738"
    readonly property color fontcolor: "#07000C"
    readonly property color secondaryTextColor: "#ADADAD"
    readonly property color backgroundColor: "white"
    readonly property color textButtonColor: "#676DED"
    readonly property color iconColor: Qt.rgba(0, 0, 0, 0.87)
    readonly property color dividerColor: Qt.rgba(0.678, 0.678, 0.678, 0.4)
    readonly property color borderGrey: "#E0E0E0" // grey shade 300
    // The soft shadow: the divider colour at 20 %, blurred by 20.
    readonly property color shadowColor: Qt.rgba(0.678, 0.678, 0.678, 0.4 * 0.2)
    readonly property int shadowBlur: 20
    readonly property color veilColor: backgroundColor
    readonly property real veilOpacity: 0.3
    readonly property int veilBlur: 32

    // Toast kinds.
    readonly property var toastColors: ({
        "success": "#2E7D32",
        "error": "#D32F2F",
        "info": "#1565C0",
        "warning": "#F9A825"
    })

    // Spacings.
    readonly property int infoBoxPadding: 16

    // Text scaling.
    readonly property real appTextScale: 0.9
    readonly property real frameTextScale: 1.7

    // Text styles: Montserrat in the text colour unless noted.
    readonly property TextStyle headlineLarge: TextStyle { size: 25; color: theme.fontcolor }
    readonly property TextStyle headlineMedium: TextStyle { size: 22; color: theme.fontcolor }
    readonly property TextStyle headlineSmall: TextStyle { size: 18; weight: Font.Bold; color: theme.fontcolor }
    readonly property TextStyle titleLarge: TextStyle { size: 20; weight: Font.Medium; color: theme.fontcolor }
    readonly property TextStyle titleMedium: TextStyle { size: 16; color: theme.fontcolor }
    readonly property TextStyle bodyMedium: TextStyle { size: 16; color: theme.fontcolor }
    readonly property TextStyle labelMedium: TextStyle { size: 16; color: theme.fontcolor }
    readonly property TextStyle labelSmall: TextStyle { size: 16; weight: Font.Bold; color: theme.brandBlue }
    // The title row of a screen: the large title at 19.
    readonly property TextStyle navigationTitle: TextStyle { size: 19; weight: Font.Medium; color: theme.fontcolor }
    readonly property TextStyle versionText: TextStyle { size: 12; color: theme.fontcolor }
    readonly property TextStyle toastTitle: TextStyle { size: 15; weight: Font.DemiBold; color: "white" }
    readonly property TextStyle toastDescription: TextStyle { size: 13; color: "white" }

    // Component looks.
    readonly property ButtonLook raisedButton: ButtonLook { background: theme.brandBlue; text: "white" }
    // Inside the frame raised buttons stand higher and grow rounder and roomier.
    readonly property ButtonLook frameRaisedButton: ButtonLook {
        background: theme.brandBlue
        text: "white"
        radius: 20
        padding: 1.3 * theme.infoBoxPadding
        elevation: 10
    }
    readonly property ButtonLook outlinedButton: ButtonLook {
        background: Qt.rgba(0, 0.345, 0.588, 0.07)
        text: theme.brandBlue
        radius: 12
    }
    readonly property ButtonLook textButton: ButtonLook { background: "transparent"; text: theme.textButtonColor; radius: 12 }
    readonly property FieldLook textField: FieldLook { focusedBorder: theme.brandBlue; errorBorder: theme.redErrorColor }

    // Named decorations: white, rounded.
    readonly property BoxDecoration boxDecorationNormal: BoxDecoration { radius: 20; borderColor: theme.borderGrey; borderWidth: 1 }
    readonly property BoxDecoration boxDecorationTap: BoxDecoration { radius: 20; shadow: true }
    readonly property BoxDecoration boxDecorationView: BoxDecoration { radius: 20; shadow: true }
    readonly property BoxDecoration boxDecoration: BoxDecoration { radius: 12; shadow: true }

    // Montserrat, all weights the styles use; the family is the same for each file.
    readonly property FontLoader regular: FontLoader { source: AssetCatalog.url("fonts/Montserrat-Regular.ttf") }
    readonly property FontLoader medium: FontLoader { source: AssetCatalog.url("fonts/Montserrat-Medium.ttf") }
    readonly property FontLoader semiBold: FontLoader { source: AssetCatalog.url("fonts/Montserrat-SemiBold.ttf") }
    readonly property FontLoader bold: FontLoader { source: AssetCatalog.url("fonts/Montserrat-Bold.ttf") }
    readonly property string fontFamily: regular.status === FontLoader.Ready ? regular.font.family : "sans-serif"

    // The application-level factor: window width x 0.0012 plus the platform's scaled size of
    // a text of size 1, capped at 0.9. Qt scales text through the device pixel ratio, not a
    // separate text factor, so that size is 1 and the cap always wins.
    function getTheTextFactor(windowWidth: real): real {
        return Math.min(windowWidth * 0.0012 + 1, appTextScale)
    }
}
