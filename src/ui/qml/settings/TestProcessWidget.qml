import QtQuick
import QtQuick.Layouts
import Quillomat

// Runs a shell command line on Enter and shows its process id and output in a toast. The
// screen stays live while it runs; a command that runs too long is stopped.
RowLayout {
    id: processView
    objectName: "testProcess"
    spacing: 8

    TestProcessState {
        id: processState
    }

    TintedIcon {
        Layout.alignment: Qt.AlignBottom
        Layout.bottomMargin: 8
        iconName: "terminal"
        color: Theme.iconColor
        size: 24
    }
    GlobalInput {
        objectName: "processInput"
        Layout.fillWidth: true
        label: Catalogue.text("launchProcesss")
        inputHints: Qt.ImhLatinOnly | Qt.ImhNoAutoUppercase
        onSubmitted: text => processState.launch(text)
    }
    MiniLoadingWidget {
        Layout.alignment: Qt.AlignBottom
        Layout.bottomMargin: 10
        visible: processState.running
    }
}
