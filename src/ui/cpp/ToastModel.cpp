/*
 * Moves toasts from the notifier's queue into a list model and removes them when their time is up.
 * A raised toast triggers takePending, which stamps its closing time; the single-shot timer then
 * runs closeExpired. Every path that changes the list ends in scheduleNext, which keeps the timer
 * on the earliest closing time.
 */
#include "ToastModel.h"

#include "base/ServiceRegistry.h"

#include <algorithm>
#include <chrono>

namespace {
qint64 steadyNowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

QString toastKindName(ToastType type)
{
    switch (type) {
    case ToastType::success: return QStringLiteral("success");
    case ToastType::error: return QStringLiteral("error");
    case ToastType::warning: return QStringLiteral("warning");
    case ToastType::info: break;
    }
    // Sits after the switch so that a value outside the enumerators also returns a name.
    return QStringLiteral("info");
}

ToastModel::ToastModel(QObject *parent) : ToastModel(ServiceRegistry::instance().findOrMake<Notifier>(), parent) {}

ToastModel::ToastModel(Notifier &notifier, QObject *parent)
    : QAbstractListModel(parent)
    , m_notifier(notifier)
    , m_clock(steadyNowMs)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &ToastModel::closeExpired);
    connect(&m_notifier, &Notifier::toastRaised, this, &ToastModel::takePending);
    // Collects toasts queued before the connection above existed, which would otherwise wait for
    // the next signal.
    takePending();
}

void ToastModel::setClock(Clock clock)
{
    // Entries already listed keep closing times stamped by the former clock, so a clock with
    // another starting point belongs in place before toasts arrive.
    m_clock = std::move(clock);
    scheduleNext();
}

int ToastModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant ToastModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const Toast &toast = m_entries.at(index.row()).toast;
    switch (role) {
    case IdRole: return toast.id;
    case KindRole: return toastKindName(toast.type);
    case TitleRole: return toast.title;
    case DescriptionRole: return toast.description;
    default: return {};
    }
}

QHash<int, QByteArray> ToastModel::roleNames() const
{
    return {{IdRole, "toastId"}, {KindRole, "kind"}, {TitleRole, "title"}, {DescriptionRole, "description"}};
}

void ToastModel::takePending()
{
    const QList<Toast> fresh = m_notifier.takePending();
    if (fresh.isEmpty())
        return;
    const qint64 now = m_clock();
    // The last row is inclusive: three fresh toasts after two existing ones insert rows 2 to 4.
    beginInsertRows({}, count(), count() + int(fresh.size()) - 1);
    for (const Toast &toast : fresh)
        m_entries.append(Entry{toast, now + toast.closeAfterMs});
    endInsertRows();
    emit countChanged();
    scheduleNext();
}

void ToastModel::removeAt(int row)
{
    beginRemoveRows({}, row, row);
    m_entries.removeAt(row);
    endRemoveRows();
    emit countChanged();
}

void ToastModel::close(quint64 id)
{
    for (int row = 0; row < count(); ++row) {
        if (m_entries.at(row).toast.id == id) {
            removeAt(row);
            break;
        }
    }
    scheduleNext();
}

void ToastModel::closeExpired()
{
    const qint64 now = m_clock();
    // Runs backwards so that a removal doesn't shift the rows still to be checked.
    for (int row = count() - 1; row >= 0; --row) {
        if (m_entries.at(row).closesAt <= now)
            removeAt(row);
    }
    scheduleNext();
}

void ToastModel::scheduleNext()
{
    if (m_entries.isEmpty()) {
        m_timer.stop();
        return;
    }
    const auto earliest = std::min_element(m_entries.cbegin(), m_entries.cend(),
                                           [](const Entry &a, const Entry &b) { return a.closesAt < b.closesAt; });
    // Starting again replaces the pending timeout. A closing time of 5000 at clock 3200 waits 1800
    // ms; one already past is clamped to 0 and closes from the event loop.
    m_timer.start(int(std::max<qint64>(0, earliest->closesAt - m_clock())));
}
