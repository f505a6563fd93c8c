/*
 * Turns each row struct into a map of column names and values, and builds it again from an SQL
 * record. Store::save() hands columns() to upsert(), and Store::list() calls fromRecord() on each
 * record that select() returns. The column names appear in both directions here and once more in
 * the schema in Store.cpp, so the three must agree. A name missing from a record raises no error:
 * Qt gives an invalid QVariant, which reads as empty text, zero or false.
 */
#include "store/Rows.h"

#include <QSqlRecord>
#include <QVariant>

namespace {

// NULL also comes back as an empty string, so fields where the two differ go through optionalStr()
// instead.
QString str(const QSqlRecord &r, const char *name) { return r.value(name).toString(); }

std::optional<QString> optionalStr(const QSqlRecord &r, const char *name)
{
    // NULL has to be tested before the conversion, since toString() would turn it into empty text.
    const QVariant value = r.value(name);
    if (value.isNull())
        return std::nullopt;
    return value.toString();
}

// An absent value becomes an invalid QVariant, which is bound as NULL. A present but empty text
// stays a string, and upsert() stores it as empty text, so both cases survive a save and a load.
QVariant nullable(const std::optional<QString> &value) { return value ? QVariant(*value) : QVariant(); }

} // namespace

QVariantMap DeviceRow::columns() const
{
    // QVariantMap sorts by key, so the order of the pairs here has no effect. upsert() takes names
    // and values from one pass over the map, which keeps them matched.
    return {{"id", id}, {"mac", mac}, {"name", name}, {"local_id", localId}, {"local_name", localName},
            {"access_key", accessKey}, {"access_code", accessCode}, {"created_date", createdDate},
            {"updated_date", updatedDate}, {"active", active}, {"live_payment", livePayment}, {"demo", demo}};
}

DeviceRow DeviceRow::fromRecord(const QSqlRecord &r)
{
    DeviceRow row;
    // The id decides what a later save() does: a stored id updates that row, a new one adds a row.
    row.id = str(r, "id");
    row.mac = str(r, "mac");
    row.name = str(r, "name");
    row.localId = str(r, "local_id");
    row.localName = str(r, "local_name");
    row.accessKey = str(r, "access_key");
    row.accessCode = str(r, "access_code");
    row.createdDate = str(r, "created_date");
    row.updatedDate = str(r, "updated_date");
    // The flags sit in INTEGER columns; toBool() reads zero and NULL as false and other numbers as
    // true.
    row.active = r.value("active").toBool();
    row.livePayment = r.value("live_payment").toBool();
    row.demo = r.value("demo").toBool();
    return row;
}

QVariantMap PriceCategoryRow::columns() const
{
    return {{"id", id}, {"name", name}, {"created_date", createdDate}, {"updated_date", updatedDate},
            {"price", price}, {"minutes", minutes}};
}

PriceCategoryRow PriceCategoryRow::fromRecord(const QSqlRecord &r)
{
    PriceCategoryRow row;
    row.id = str(r, "id");
    row.name = str(r, "name");
    row.createdDate = str(r, "created_date");
    row.updatedDate = str(r, "updated_date");
    row.price = r.value("price").toDouble();
    row.minutes = r.value("minutes").toLongLong();
    return row;
}

QVariantMap MachineRow::columns() const
{
    // The modes are packed as JSON text into one column, so a machine without modes stores "[]"
    // rather than NULL, which the schema forbids there.
    return {{"id", id}, {"device_id", deviceId}, {"status", status}, {"bude", bude}, {"serial_port", serialPort},
            {"serial_name", serialName}, {"price_category_id", priceCategoryId},
            {"current_order_id", currentOrderId}, {"current_order_number", currentOrderNumber},
            {"created_date", createdDate}, {"updated_date", updatedDate}, {"active", active},
            {"modes", QString::fromStdString(modes.dump())}};
}

MachineRow MachineRow::fromRecord(const QSqlRecord &r)
{
    MachineRow row;
    row.id = str(r, "id");
    row.deviceId = str(r, "device_id");
    row.status = str(r, "status");
    row.bude = str(r, "bude");
    row.serialPort = str(r, "serial_port");
    row.serialName = str(r, "serial_name");
    row.priceCategoryId = str(r, "price_category_id");
    row.currentOrderId = str(r, "current_order_id");
    row.currentOrderNumber = str(r, "current_order_number");
    row.createdDate = str(r, "created_date");
    row.updatedDate = str(r, "updated_date");
    row.active = r.value("active").toBool();
    // parse() throws on text that is not JSON, empty text included, so one bad cell makes the
    // whole list() call fail instead of yielding a machine without modes.
    row.modes = Json::parse(r.value("modes").toString().toStdString());
    return row;
}

QVariantMap OrderRow::columns() const
{
    // Only user_id and user_number can be stored as NULL; the other texts are written as empty
    // when they hold nothing.
    return {{"id", id}, {"order_number", orderNumber}, {"device_id", deviceId}, {"serial_id", serialId},
            {"price_category_id", priceCategoryId}, {"status", status}, {"user_full_name", userFullName},
            {"phone", phone}, {"email", email}, {"payment_id", paymentId}, {"payment_status", paymentStatus},
            {"check_out_date", checkOutDate}, {"check_in_date", checkInDate}, {"serial_name", serialName},
            {"created_date", createdDate}, {"updated_date", updatedDate}, {"user_id", nullable(userId)},
            {"user_number", nullable(userNumber)}, {"paid_price", paidPrice}, {"to_be_paid_price", toBePaidPrice},
            {"starting_mode_value", startingModeValue}, {"expected_minutes", expectedMinutes}};
}

OrderRow OrderRow::fromRecord(const QSqlRecord &r)
{
    OrderRow row;
    row.id = str(r, "id");
    row.orderNumber = str(r, "order_number");
    row.deviceId = str(r, "device_id");
    row.serialId = str(r, "serial_id");
    row.priceCategoryId = str(r, "price_category_id");
    row.status = str(r, "status");
    row.userFullName = str(r, "user_full_name");
    row.phone = str(r, "phone");
    row.email = str(r, "email");
    row.paymentId = str(r, "payment_id");
    row.paymentStatus = str(r, "payment_status");
    row.checkOutDate = str(r, "check_out_date");
    row.checkInDate = str(r, "check_in_date");
    row.serialName = str(r, "serial_name");
    row.createdDate = str(r, "created_date");
    row.updatedDate = str(r, "updated_date");
    // These two keep "no user" apart from an empty text, matching nullable() in columns().
    row.userId = optionalStr(r, "user_id");
    row.userNumber = optionalStr(r, "user_number");
    row.paidPrice = r.value("paid_price").toDouble();
    row.toBePaidPrice = r.value("to_be_paid_price").toDouble();
    row.startingModeValue = r.value("starting_mode_value").toLongLong();
    row.expectedMinutes = r.value("expected_minutes").toLongLong();
    return row;
}

QVariantMap UserRow::columns() const
{
    // The schema also makes user_number unique, but upsert() resolves conflicts on id alone, so
    // saving a second user under a number already taken throws StoreError.
    return {{"id", id}, {"user_number", userNumber}, {"full_name", fullName}, {"phone", phone}, {"email", email}};
}

UserRow UserRow::fromRecord(const QSqlRecord &r)
{
    UserRow row;
    row.id = str(r, "id");
    row.userNumber = str(r, "user_number");
    row.fullName = str(r, "full_name");
    row.phone = str(r, "phone");
    row.email = str(r, "email");
    return row;
}
