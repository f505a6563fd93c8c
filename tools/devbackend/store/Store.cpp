/*
 * Stores and loads rows in SQLite through Qt's SQL module. The constructor opens a named
 * connection and creates the tables; later calls fetch that connection by its name. The templates
 * in Store.h supply table names and column maps to select() and upsert(). Values are bound, while
 * table names, column names and the where text become part of the SQL itself. Failed statements
 * throw StoreError, which makes transaction() roll back.
 */
#include "store/Store.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace {

// IF NOT EXISTS lets the list run at each start, but a table that already exists keeps its old
// columns when the text here changes.
const char *const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS devices (id TEXT PRIMARY KEY, mac TEXT NOT NULL, name TEXT, local_id TEXT,"
    " local_name TEXT, access_key TEXT, access_code TEXT, created_date TEXT, updated_date TEXT,"
    " active INTEGER, live_payment INTEGER, demo INTEGER)",
    "CREATE TABLE IF NOT EXISTS price_categories (id TEXT PRIMARY KEY, name TEXT, created_date TEXT,"
    " updated_date TEXT, price REAL, minutes INTEGER)",
    "CREATE TABLE IF NOT EXISTS machines (id TEXT PRIMARY KEY, device_id TEXT NOT NULL, status TEXT, bude TEXT,"
    " serial_port TEXT, serial_name TEXT, price_category_id TEXT, current_order_id TEXT,"
    " current_order_number TEXT, created_date TEXT, updated_date TEXT, active INTEGER, modes TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS orders (id TEXT PRIMARY KEY, order_number TEXT UNIQUE NOT NULL, device_id TEXT,"
    " serial_id TEXT, price_category_id TEXT, status TEXT, user_full_name TEXT, phone TEXT, email TEXT,"
    " payment_id TEXT, payment_status TEXT, check_out_date TEXT, check_in_date TEXT, serial_name TEXT,"
    " created_date TEXT, updated_date TEXT, user_id TEXT, user_number TEXT, paid_price REAL,"
    " to_be_paid_price REAL, starting_mode_value INTEGER, expected_minutes INTEGER)",
    "CREATE TABLE IF NOT EXISTS users (id TEXT PRIMARY KEY, user_number TEXT UNIQUE NOT NULL, full_name TEXT,"
    " phone TEXT, email TEXT)",
    "CREATE INDEX IF NOT EXISTS devices_mac ON devices (mac)",
    "CREATE INDEX IF NOT EXISTS machines_device ON machines (device_id)",
};

// The false stops Qt from opening a closed connection on its own; opening is left to the
// constructor.
QSqlDatabase database(const QString &connection) { return QSqlDatabase::database(connection, false); }

} // namespace

// The random part gives each Store its own connection, because adding a second one under the same
// name would replace the first.
Store::Store(const QString &path) : m_connection(QStringLiteral("devbackend-") + QUuid::createUuid().toString())
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(path);
    if (!db.open())
        throw StoreError(db.lastError().text().toStdString());
    // WAL keeps every committed write across a crash of the process, and readers never wait.
    exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    // A statement that meets another connection's lock retries for up to 5 seconds before it
    // fails.
    exec(QStringLiteral("PRAGMA busy_timeout=5000"));
    for (const char *statement : kSchema)
        exec(QString::fromLatin1(statement));
}

Store::~Store()
{
    {
        // The handle must be gone before removeDatabase(), or Qt warns that the connection is
        // still in use; hence the inner block.
        QSqlDatabase db = database(m_connection);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

void Store::exec(const QString &sql, const QVariantList &binds) const
{
    QSqlQuery query(database(m_connection));
    query.prepare(sql);
    // Binding is by position, so the values must follow the order of the question marks.
    for (const QVariant &value : binds)
        query.addBindValue(value);
    if (!query.exec())
        throw StoreError((sql + QStringLiteral(": ") + query.lastError().text()).toStdString());
}

QList<QSqlRecord> Store::select(const char *table, const QString &where, const QVariantList &binds) const
{
    QSqlQuery query(database(m_connection));
    query.setForwardOnly(true);
    QString sql = QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table));
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    sql += QStringLiteral(" ORDER BY rowid");
    query.prepare(sql);
    for (const QVariant &value : binds)
        query.addBindValue(value);
    if (!query.exec())
        throw StoreError((sql + QStringLiteral(": ") + query.lastError().text()).toStdString());
    QList<QSqlRecord> records;
    while (query.next())
        records << query.record();
    return records;
}

void Store::upsert(const char *table, const QVariantMap &columns)
{
    QStringList names, marks, updates;
    QVariantList values;
    for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
        // An empty text is stored as one; only an absent optional value is NULL.
        const bool nullText = it.value().typeId() == QMetaType::QString && it.value().toString().isNull();
        values << (nullText ? QVariant(QStringLiteral("")) : it.value());
        names << it.key();
        marks << QStringLiteral("?");
        // The id is what the conflict is matched on, so it is not among the updated columns.
        if (it.key() != u"id")
            updates << QStringLiteral("%1=excluded.%1").arg(it.key());
    }
    // With columns id and name the tail reads DO UPDATE SET name=excluded.name. Updating in place
    // keeps the rowid, and with it the row's position in select(); a delete and insert could move
    // it.
    exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) ON CONFLICT(id) DO UPDATE SET %4")
             .arg(QLatin1String(table), names.join(u','), marks.join(u','), updates.join(u',')),
         values);
}

void Store::transaction(const std::function<void()> &work)
{
    // SQLite cannot begin a transaction inside another. An exception from joined work undoes
    // everything only if it reaches the outermost call.
    if (m_depth > 0) {
        work();
        return;
    }
    QSqlDatabase db = database(m_connection);
    if (!db.transaction())
        throw StoreError(db.lastError().text().toStdString());
    ++m_depth;
    try {
        work();
    } catch (...) {
        --m_depth;
        db.rollback();
        throw;
    }
    // Lowered before the commit, so that even a failed one leaves the depth at zero and the next
    // call begins its own transaction.
    --m_depth;
    if (!db.commit()) {
        // The text is taken before rollback(), which may replace the last error.
        const QString why = db.lastError().text();
        db.rollback();
        throw StoreError(why.toStdString());
    }
}

QString Store::nextOrderNumber() const
{
    QSqlQuery query(database(m_connection));
    // The cast compares numbers, not text, where "999" would beat "1000". An empty table gives
    // 1000 + 1 = 1001. Nothing is reserved: a second call before the order is saved returns the
    // same number.
    if (!query.exec(QStringLiteral("SELECT COALESCE(MAX(CAST(order_number AS INTEGER)), 1000) + 1 FROM orders"))
        || !query.next())
        throw StoreError(query.lastError().text().toStdString());
    return query.value(0).toString();
}
