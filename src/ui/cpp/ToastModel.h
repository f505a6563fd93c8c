#pragma once

#include "notify/Notifier.h"

#include <QAbstractListModel>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <functional>

// The toasts on screen, newest last. It takes what the notifier queued (also what was raised
// before any window existed) and closes each toast once its time is up, counted from when it
// was shown. One timer, armed for the earliest closing only while toasts are shown, so an idle
// screen runs no timer at all.
class ToastModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role { IdRole = Qt::UserRole + 1, KindRole, TitleRole, DescriptionRole };
    // Milliseconds on a monotonic clock; tests drive their own.
    using Clock = std::function<qint64()>;

    // As the overlay creates it: the toasts of the notifier the console registered.
    explicit ToastModel(QObject *parent = nullptr);
    // The toasts of that notifier, which outlives this model.
    explicit ToastModel(Notifier &notifier, QObject *parent = nullptr);

    void setClock(Clock clock);
    int count() const { return int(m_entries.size()); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The close button.
    Q_INVOKABLE void close(quint64 id);
    // Removes every toast whose time is up by the clock, then arms the timer for the next.
    Q_INVOKABLE void closeExpired();

signals:
    void countChanged();

private:
    struct Entry
    {
        Toast toast;
        qint64 closesAt = 0;
    };
    void takePending();
    void removeAt(int row);
    void scheduleNext();

    Notifier &m_notifier;
    QList<Entry> m_entries;
    QTimer m_timer;
    Clock m_clock;
};

// "success", "error", "info", "warning": the kind as views and icon names spell it.
QString toastKindName(ToastType type);
