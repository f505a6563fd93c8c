#pragma once

#include "store/Rows.h"

#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>
#include <stdexcept>

class StoreError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The SQLite database of the development backend. Rows come back in the order they were
// first written, which is the order the console shows machines in.
class Store
{
public:
    // Opens or creates the database file and its tables; throws StoreError.
    explicit Store(const QString &path);
    ~Store();
    Store(const Store &) = delete;
    Store &operator=(const Store &) = delete;

    template<class Row>
    QList<Row> list(const QString &where = {}, const QVariantList &binds = {}) const
    {
        QList<Row> rows;
        for (const QSqlRecord &record : select(Row::table, where, binds))
            rows << Row::fromRecord(record);
        return rows;
    }

    template<class Row>
    std::optional<Row> find(const QString &where, const QVariantList &binds) const
    {
        const QList<Row> rows = list<Row>(where, binds);
        return rows.isEmpty() ? std::nullopt : std::optional<Row>(rows.first());
    }

    // Inserts the row, or updates the row with its id in place.
    template<class Row>
    void save(const Row &row)
    {
        upsert(Row::table, row.columns());
    }

    // Runs `work` in one transaction: all its writes land, or none when it throws. Inside
    // another transaction it joins that one.
    void transaction(const std::function<void()> &work);

    // Order numbers count up from 1001 across restarts.
    QString nextOrderNumber() const;

private:
    QList<QSqlRecord> select(const char *table, const QString &where, const QVariantList &binds) const;
    void upsert(const char *table, const QVariantMap &columns);
    void exec(const QString &sql, const QVariantList &binds = {}) const;

    QString m_connection;
    int m_depth = 0;
};
