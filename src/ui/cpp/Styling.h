#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QtQml/qqml.h>

#include <optional>

class QQuickItem;

// Looks that an item inherits from its ancestors instead of being told: the text scale in
// force and whether raised buttons take the screen frame's look. An item that sets a value
// (the frame sets 1.7 and the framed look) passes it to everything below it; an item that sets
// nothing takes the nearest ancestor's, and the application's (0.9, plain buttons) at the top.
// Reparenting (a page entering a navigator, a popup's content) is followed.
//
//     Styling.textScale: Theme.frameTextScale   // on the frame
//     font.pixelSize: size * Styling.textScale  // on any text below it
class Styling : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Styling is an attached property")
    QML_ATTACHED(Styling)
    Q_PROPERTY(qreal textScale READ textScale WRITE setTextScale RESET resetTextScale NOTIFY textScaleChanged)
    Q_PROPERTY(bool framed READ framed WRITE setFramed RESET resetFramed NOTIFY framedChanged)

public:
    static constexpr qreal kApplicationTextScale = 0.9;

    explicit Styling(QObject *owner);
    static Styling *qmlAttachedProperties(QObject *owner) { return new Styling(owner); }

    qreal textScale() const { return m_textScale; }
    void setTextScale(qreal scale);
    void resetTextScale();

    bool framed() const { return m_framed; }
    void setFramed(bool framed);
    void resetFramed();

signals:
    void textScaleChanged();
    void framedChanged();

private:
    // Finds the nearest ancestor with looks of its own and follows it and the parents between.
    void resolve();
    void update();

    QPointer<QQuickItem> m_item;
    QPointer<Styling> m_inherited;
    QList<QMetaObject::Connection> m_watched;
    std::optional<qreal> m_ownTextScale;
    std::optional<bool> m_ownFramed;
    qreal m_textScale = kApplicationTextScale;
    bool m_framed = false;
};
