/*
 * Computes an owner's text scale and framed flag from its own values, else the nearest styled
 * ancestor's, else the defaults. resolve finds that ancestor and runs again when a watched item is
 * reparented; update combines the values and signals changes, which makes inheriting objects
 * update in turn.
 */
#include "Styling.h"

#include <QQuickItem>

namespace {
// The item whose ancestors a look comes from: the owner itself, or for an object that is no
// item (a popup) the nearest item among its owners.
QQuickItem *itemOf(QObject *owner)
{
    for (QObject *object = owner; object; object = object->parent()) {
        if (auto *item = qobject_cast<QQuickItem *>(object))
            return item;
    }
    return nullptr;
}
} // namespace

Styling::Styling(QObject *owner)
    : QObject(owner)
    , m_item(itemOf(owner))
{
    resolve();
}

void Styling::resolve()
{
    // Old connections go first; otherwise every reparenting would add duplicates and former
    // ancestors would still trigger updates.
    for (const auto &connection : std::as_const(m_watched))
        disconnect(connection);
    m_watched.clear();
    if (m_inherited)
        disconnect(m_inherited, nullptr, this, nullptr);
    m_inherited = nullptr;

    for (QQuickItem *item = m_item; item; item = item->parentItem()) {
        m_watched << connect(item, &QQuickItem::parentChanged, this, &Styling::resolve);
        QQuickItem *parent = item->parentItem();
        if (!parent)
            break;
        // The argument false only looks for an existing Styling. Creating one here would end the
        // walk at the first parent.
        if (auto *looks = qobject_cast<Styling *>(qmlAttachedPropertiesObject<Styling>(parent, false))) {
            m_inherited = looks;
            connect(looks, &Styling::textScaleChanged, this, &Styling::update);
            connect(looks, &Styling::framedChanged, this, &Styling::update);
            break;
        }
    }
    update();
}

void Styling::update()
{
    // The optional keeps "unset" apart from a set value, so an own framed of false still beats an
    // inherited true.
    const qreal scale = m_ownTextScale.value_or(m_inherited ? m_inherited->textScale() : kApplicationTextScale);
    const bool framed = m_ownFramed.value_or(m_inherited && m_inherited->framed());
    if (!qFuzzyCompare(scale, m_textScale)) {
        m_textScale = scale;
        emit textScaleChanged();
    }
    if (framed != m_framed) {
        m_framed = framed;
        emit framedChanged();
    }
}

void Styling::setTextScale(qreal scale)
{
    m_ownTextScale = scale;
    update();
}

void Styling::resetTextScale()
{
    m_ownTextScale.reset();
    update();
}

void Styling::setFramed(bool framed)
{
    m_ownFramed = framed;
    update();
}

void Styling::resetFramed()
{
    m_ownFramed.reset();
    update();
}
