pragma Singleton
import QtQuick
import Quillomat

// The one light theme of the console: colours, text styles, component looks and the named
// decorations. Sizes are the design's logical sizes; views multiply them by the text scale
// in force (application 0.9, inside the screen frame 1.7).
QtObject {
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
    readonly property color shadowColor: Qt.rgba(0.678, 0.678, 0.678, 0.4 * 0.2)
    readonly property int shadowBlur: 20

    // The settings screen's states and launch methods.
    readonly property color activeGreen: "#4CAF50"
    readonly property color warningAmber: "#FFA000"
    readonly property color launchBlue: "#2196F3"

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

    // Text styles: size and weight; every style is Montserrat in the text colour unless noted.
    readonly property var headlineLarge: ({ size: 25, weight: Font.Normal })
    readonly property var headlineMedium: ({ size: 22, weight: Font.Normal })
    readonly property var headlineSmall: ({ size: 18, weight: Font.Bold })
    readonly property var titleLarge: ({ size: 20, weight: Font.Medium })
    readonly property var titleMedium: ({ size: 16, weight: Font.Normal })
    readonly property var bodyMedium: ({ size: 16, weight: Font.Normal })
    readonly property var labelMedium: ({ size: 16, weight: Font.Normal })
    readonly property var labelSmall: ({ size: 16, weight: Font.Bold, color: "#005896" })

    // Component looks.
    readonly property var raisedButton: ({ background: "#005896", text: "white", size: 15, minHeight: 40, radius: 10 })
    // Inside the frame raised buttons grow rounder and roomier.
    readonly property var frameRaisedButton: ({ background: "#005896", text: "white", size: 15, minHeight: 40,
                                                radius: 20, padding: 1.3 * 16, elevation: 10 })
    readonly property var outlinedButton: ({ text: "#005896", background: Qt.rgba(0, 0.345, 0.588, 0.07), size: 15, radius: 12 })
    readonly property var textButton: ({ text: "#676DED", size: 15, radius: 12 })
    readonly property var card: ({ color: "white", radius: 16, elevation: 8 })
    readonly property var textField: ({ radius: 12, border: "#9E9E9E", focusedBorder: "#005896", focusedWidth: 2,
                                        errorBorder: "#F03738", labelSize: 15, floatingLabelSize: 18, hintSize: 15 })

    // Named decorations: white, rounded.
    readonly property var boxDecorationNormal: ({ radius: 20, border: "#E0E0E0", borderWidth: 1, shadow: false })
    readonly property var boxDecorationTap: ({ radius: 20, shadow: true })
    readonly property var boxDecorationView: ({ radius: 20, shadow: true })
    readonly property var boxDecoration: ({ radius: 12, shadow: true })

    // Montserrat, all weights the styles use; the family is the same for each file.
    readonly property FontLoader regular: FontLoader { source: AssetCatalog.url("fonts/Montserrat-Regular.ttf") }
    readonly property FontLoader medium: FontLoader { source: AssetCatalog.url("fonts/Montserrat-Medium.ttf") }
    readonly property FontLoader semiBold: FontLoader { source: AssetCatalog.url("fonts/Montserrat-SemiBold.ttf") }
    readonly property FontLoader bold: FontLoader { source: AssetCatalog.url("fonts/Montserrat-Bold.ttf") }
    readonly property string fontFamily: regular.status === FontLoader.Ready ? regular.font.family : "sans-serif"

    // The application-level factor: window width x 0.0012 plus the platform's scaled size of
    // a text of size 1, capped at 0.9. Qt scales text through the device pixel ratio, not a
    // separate text factor, so that size is 1 and the cap always wins.
    function getTheTextFactor(windowWidth) {
        return Math.min(windowWidth * 0.0012 + 1, appTextScale)
    }
}
