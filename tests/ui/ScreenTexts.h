#pragma once

// What a person reads on the window: every text item shown, with its box, for the language
// tests. Header-only: two window tests share it.
#include "l10n/S.h"

#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>
#include <QSet>

namespace screentexts {
struct Shown
{
    QQuickItem *item = nullptr;
    QString text;
};

// Seen at all: visible and not faded out, itself and every item around it.
inline bool seen(const QQuickItem *item)
{
    for (; item; item = item->parentItem()) {
        if (!item->isVisible() || item->opacity() < 0.01)
            return false;
    }
    return true;
}

inline void collect(QQuickItem *item, QList<Shown> &out)
{
    if (!item->isVisible() || item->opacity() < 0.01)
        return;
    if (item->inherits("QQuickText") || item->inherits("QQuickTextInput")) {
        const QString text = QQmlProperty::read(item, QStringLiteral("text")).toString();
        if (!text.trimmed().isEmpty() && item->width() > 0 && seen(item))
            out.append({item, text});
    }
    for (QQuickItem *child : item->childItems())
        collect(child, out);
}

// The texts on the window and in its popups, in tree order.
inline QList<Shown> shown(QQuickWindow *window)
{
    QList<Shown> out;
    QQuickItem *root = window->contentItem()->parentItem() ? window->contentItem()->parentItem() : window->contentItem();
    collect(root, out);
    return out;
}

// Every text of the current catalogue (a parameterised one with an empty argument).
inline QSet<QString> catalogueTexts()
{
    QSet<QString> texts;
    for (const QString &key : S::keys())
        texts << S::current().message(key).trimmed();
    return texts;
}
} // namespace screentexts
