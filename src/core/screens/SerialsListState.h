#pragma once

#include <QObject>
#include <QVariantList>

class SerialProvider;

// The machine list section: one row per port present now, in the listing's order, telling
// whether a configured machine uses it and whether that machine is active.
class SerialsListState : public QObject
{
    Q_OBJECT
    // {port, isSet, active}; replaced only when a row differs, so the rows on screen (and their
    // animations) survive the port listing that repeats every 3 s.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
    Q_PROPERTY(bool loadingSerials READ loadingSerials NOTIFY loadingSerialsChanged)

public:
    explicit SerialsListState(SerialProvider &serials, QObject *parent = nullptr);

    QVariantList rows() const { return m_rows; }
    bool loadingSerials() const;
    // Only for a port with a configured machine; the row's switch is disabled otherwise.
    Q_INVOKABLE void setActive(const QString &port, bool active);

signals:
    void rowsChanged();
    void loadingSerialsChanged();

private:
    void rebuild();

    SerialProvider &m_serials;
    QVariantList m_rows;
};
