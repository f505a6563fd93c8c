import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillomat

// The unlocked settings, top to bottom: device, launch method, machines, process test. The
// list scrolls even when it all fits, so a finger never meets a list that will not move.
Flickable {
    id: list
    objectName: "settingsSections"
    property bool deviceActive: false
    signal editRequested(string port)
    signal testRequested(string port)
    // Section tops, for scrolling to them.
    readonly property var sectionTops: ({
        "device": deviceHeading.y,
        "launch": launchHeading.y,
        "serials": serialsHeading.y,
        "process": processTest.y,
        "orders": recentOrders.y
    })

    function scrollToSection(name: string) {
        contentY = Math.max(0, Math.min(sectionTops[name] - Theme.infoBoxPadding, contentHeight - height))
    }

    // Where a section lies in the window now, from its heading to the next section's: the list
    // ends inside the window's height, so a picture of one section must be cut from the window.
    function sectionArea(name: string) {
        const tops = Object.keys(sectionTops).map(key => sectionTops[key]).sort((a, b) => a - b)
        const top = sectionTops[name]
        const next = tops.find(y => y > top)
        const bottom = next !== undefined ? next - column.spacing : column.implicitHeight
        const margin = Theme.infoBoxPadding / 2
        const origin = column.mapToItem(null, 0, top - margin)
        return Qt.rect(0, origin.y, list.Window.width, bottom - top + margin * 2)
    }

    clip: true
    contentWidth: width
    contentHeight: Math.max(column.implicitHeight + Theme.infoBoxPadding * 4, height + 1)
    boundsBehavior: Flickable.DragOverBounds
    ScrollBar.vertical: ScrollBar {}

    ColumnLayout {
        id: column
        x: Theme.infoBoxPadding * 2
        y: Theme.infoBoxPadding
        width: list.width - Theme.infoBoxPadding * 4
        spacing: Theme.infoBoxPadding

        RowLayout {
            id: deviceHeading
            Layout.fillWidth: true
            SectionHeading {
                Layout.fillWidth: true
                text: Catalogue.text("deviceSettings")
            }
            AppText {
                objectName: "deviceStateText"
                text: list.deviceActive ? Catalogue.text("active") : Catalogue.text("inactive")
                textStyle: TextStyle { size: Theme.titleMedium.size; weight: Font.DemiBold; color: list.deviceActive ? Theme.activeGreen : Theme.redErrorColor }
            }
        }
        SectionBox {
            Layout.fillWidth: true
            DeviceSettingsWidget {}
        }
        SectionHeading {
            id: launchHeading
            Layout.fillWidth: true
            text: Catalogue.text("laucnhMachinesWith")
        }
        SectionBox {
            Layout.fillWidth: true
            LaunchSerialConfig {}
        }
        SectionHeading {
            id: serialsHeading
            Layout.fillWidth: true
            text: Catalogue.text("serialList")
        }
        SectionBox {
            Layout.fillWidth: true
            SerialsListSettings {
                onEditRequested: port => list.editRequested(port)
                onTestRequested: port => list.testRequested(port)
            }
        }
        TestProcessWidget {
            id: processTest
            Layout.fillWidth: true
            Layout.topMargin: Theme.infoBoxPadding / 2
        }
        RecentOrders { id: recentOrders; Layout.fillWidth: true }
    }
}
