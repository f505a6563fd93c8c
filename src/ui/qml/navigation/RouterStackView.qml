import QtQuick
import QtQuick.Controls.Basic
import Quillomat

// A StackView that shows what the router holds for one navigator. On every change of the
// router's stack it compares the page keys it shows with the ones it should show: one more
// page is a push, fewer is a pop, anything else replaces the whole stack. A fresh view (the
// first build, or a rebuild after a language change) takes the router's stack as it is; the
// pages under its top are then built only when they show again.
StackView {
    id: view
    // The pages to show, bottom first, as [{ key, url, properties }]: each navigator says.
    function desiredPages() {
        return []
    }
    property var shownKeys: []

    function sync(immediate: bool) {
        const desired = desiredPages()
        const keys = desired.map(page => String(page.key))
        let common = 0
        while (common < keys.length && common < shownKeys.length && keys[common] === shownKeys[common])
            ++common
        if (common === keys.length && common === shownKeys.length)
            return
        if (!immediate && common === shownKeys.length && keys.length === common + 1) {
            push(desired[common].url, desired[common].properties)
        } else if (!immediate && common === keys.length && common > 0) {
            // The page to show again may never have been built (a fresh view builds only its
            // top): build it now, or pop would take a missing page for "down to the first".
            pop(get(common - 1, StackView.ForceLoad))
        } else {
            const items = new Array()
            for (const page of desired)
                items.push(page.url, page.properties)
            if (depth === 0 || immediate)
                replace(null, items, StackView.Immediate)
            else
                replace(null, items)
        }
        shownKeys = keys
    }

    Component.onCompleted: sync(true)

    Connections {
        target: Router
        function onStackChanged() { view.sync(false) }
    }
}
