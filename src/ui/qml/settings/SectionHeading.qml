import QtQuick
import Quillomat

// The heading over one settings section.
AppText {
    textStyle: Theme.titleLarge
    Accessible.role: Accessible.Heading
    Accessible.name: text
}
