/*
 * Joins the provider's connected ports with its configured machines into rows, rebuilding the
 * whole list on either change signal.
 */
#include "screens/SerialsListState.h"

#include "machines/SerialProvider.h"

#include <QVariantMap>

SerialsListState::SerialsListState(SerialProvider &serials, QObject *parent)
    : QObject(parent), m_serials(serials)
{
    connect(&m_serials, &SerialProvider::connectedPortsChanged, this, &SerialsListState::rebuild);
    connect(&m_serials, &SerialProvider::serialsChanged, this, &SerialsListState::rebuild);
    connect(&m_serials, &SerialProvider::loadingSerialsChanged, this, &SerialsListState::loadingSerialsChanged);
    // The signals report only later changes, so the first rows are built here.
    rebuild();
}

bool SerialsListState::loadingSerials() const { return m_serials.loadingSerials(); }

void SerialsListState::setActive(const QString &port, bool active)
{
    if (m_serials.isSerialSet(port))
        m_serials.setSerialActiveFor(port, active);
}

void SerialsListState::rebuild()
{
    QVariantList rows;
    for (const QString &port : m_serials.connectedPorts()) {
        const bool isSet = m_serials.isSerialSet(port);
        // The machine is looked up only when the port has one; otherwise active is false without
        // calling getSerial.
        rows.append(QVariantMap{{QStringLiteral("port"), port},
                                {QStringLiteral("isSet"), isSet},
                                {QStringLiteral("active"), isSet && m_serials.getSerial(port).active}});
    }
    // The maps compare by value and the list by position, so a changed port order counts as a
    // difference too.
    if (rows == m_rows)
        return;
    m_rows = rows;
    emit rowsChanged();
}
