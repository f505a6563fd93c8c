import QtQuick
import QtQuick.Layouts
import Quillomat

// The "Recent orders" section: the paid orders of the last days, newest first, from the
// console's own journal. A paid order that has not started has a Start button, which asks
// the operator to confirm first.
ColumnLayout {
    id: section
    objectName: "recentOrders"
    spacing: Theme.infoBoxPadding

    // The order the confirmation dialog asks about.
    property string confirmingNumber
    readonly property var columnWidths: [0.18, 0.14, 0.18, 0.18, 0.14, 0.18]
    readonly property TextStyle headerStyle: TextStyle { size: Theme.bodyMedium.size; weight: Font.Bold }

    RecentOrdersState {
        id: recent
    }

    function askToStart(orderId: string, orderNumber: string) {
        section.confirmingNumber = orderNumber
        const dialog = DialogService.showMyDialog(section, confirmation, Catalogue.text("startMachine"))
        if (!dialog)
            return
        dialog.finished.connect(result => {
            if (result === true)
                recent.start(orderId)
        })
    }

    SectionHeading {
        Layout.fillWidth: true
        text: Catalogue.text("recentOrders")
    }
    SectionBox {
        Layout.fillWidth: true

        ColumnLayout {
            id: rows
            width: parent.width
            spacing: Theme.infoBoxPadding / 2

            AppText {
                objectName: "noRecentOrders"
                visible: recent.orders.length === 0
                text: Catalogue.text("noRecentOrders")
            }
            // A header row, then a row an order; the columns share the width by fixed parts.
            RowLayout {
                objectName: "recentOrdersHeader"
                Layout.fillWidth: true
                visible: recent.orders.length > 0
                spacing: 0
                Repeater {
                    model: ["orderPaidAt", "orderNumber", "machine", "mode", "orderOutcome"]
                    AppText {
                        required property string modelData
                        required property int index
                        Layout.preferredWidth: rows.width * section.columnWidths[index] // qmllint disable unqualified
                        // One line: a heading too long for its column shows cut, which the fit
                        // test sees, instead of standing taller than its neighbours. (An outcome
                        // cell may wrap: "may be running" is a sentence in every language.)
                        wrapMode: Text.NoWrap
                        elide: Text.ElideRight
                        text: Catalogue.text(modelData)
                        textStyle: section.headerStyle // qmllint disable unqualified
                    }
                }
            }
            Repeater {
                model: recent.orders
                delegate: RowLayout {
                    id: orderRow
                    required property var modelData
                    objectName: "recentOrder_" + modelData.orderNumber
                    Layout.fillWidth: true
                    spacing: 0

                    Repeater {
                        model: [orderRow.modelData.time, orderRow.modelData.orderNumber, orderRow.modelData.machine,
                                orderRow.modelData.mode, Catalogue.text(orderRow.modelData.outcomeKey)]
                        AppText {
                            required property string modelData
                            required property int index
                            Layout.preferredWidth: rows.width * section.columnWidths[index] // qmllint disable unqualified
                            elide: Text.ElideRight
                            text: modelData
                            textStyle: Theme.bodyMedium
                        }
                    }
                    Item {
                        Layout.preferredWidth: rows.width * section.columnWidths[5] // qmllint disable unqualified
                        implicitHeight: startButton.implicitHeight // every order as high, with a button or without
                        AppButton {
                            id: startButton
                            objectName: "startOrderButton"
                            visible: orderRow.modelData.canStart
                            text: Catalogue.text("startMachine")
                            onClicked: section.askToStart(orderRow.modelData.orderId, orderRow.modelData.orderNumber) // qmllint disable unqualified
                        }
                    }
                }
            }
        }
    }

    Component {
        id: confirmation
        Item {
            id: content
            property MyDialog dialog: null
            implicitHeight: column.implicitHeight
            ColumnLayout {
                id: column
                anchors.left: parent.left
                anchors.right: parent.right
                spacing: Theme.infoBoxPadding
                AppText {
                    Layout.fillWidth: true
                    text: Catalogue.text("orderNumberLine", section.confirmingNumber) // qmllint disable unqualified
                    textStyle: TextStyle { size: Theme.titleMedium.size; weight: Font.Bold }
                }
                AppText {
                    Layout.fillWidth: true
                    wrapMode: Text.WordWrap
                    text: Catalogue.text("startPaidOrderQuestion")
                }
                RowLayout {
                    Layout.alignment: Qt.AlignRight
                    spacing: Theme.infoBoxPadding
                    OutlinedButton {
                        objectName: "cancelStartButton"
                        text: Catalogue.text("cancel")
                        onClicked: content.dialog.done(false)
                    }
                    AppButton {
                        objectName: "confirmStartButton"
                        text: Catalogue.text("startMachine")
                        onClicked: content.dialog.done(true)
                    }
                }
            }
        }
    }
}
