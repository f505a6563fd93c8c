/*
 * Holds the codecs of orders and price categories, and the price formatter, to exact expected
 * text. The order cases start from one sample text, either whole or with a member replaced or
 * removed through two small helpers, and then decode it, encode it or expect a decoding error. The
 * price cases come in two groups: one argument must ignore the default locale, two arguments must
 * follow the language given. Cases share no record; what they could leave behind is the
 * process-wide default locale, which is put back after each run.
 */
#include "records/FormatPrice.h"
#include "records/OrderObject.h"
#include "records/PriceCategory.h"

#include <QLocale>
#include <QTest>

namespace {
// The 24 members stand in the order the encoder writes them and without spaces, because the round
// trip compares this text with the encoder's output character by character. Moving a member here
// breaks that case even though the record is equal.
const char *kOrder =
    R"({"createdDate":"2024-05-01T10:00:00.000Z","id":"o1","updatedDate":"2024-05-01T10:00:01.000Z",)"
    R"("deviceId":"d1","serialId":"s1","priceCategoryId":"p1","paidPrice":0,"toBePaidPrice":25.5,)"
    R"("status":"created","startingModeValue":7,"userFullName":"Ana","phone":"+212600000000",)"
    R"("email":"ana@example.com","orderNumber":"N-12","paymentId":"pay1","paymentStatus":"pending",)"
    R"("checkOutDate":"","checkInDate":"","localId":"l1","localName":"Main street","serialName":"Washer 1",)"
    R"("userId":"u1","userNumber":"4711","expectedTimeToBeReadyInMinutes":45})";

// Works on a fresh parse of the sample, so a case can spoil a member without affecting the next.
// An existing key keeps its place and only its value changes.
Json orderWith(const char *key, const Json &value)
{
    Json map = Json::parse(kOrder);
    map[key] = value;
    return map;
}

Json orderWithout(std::initializer_list<const char *> keys)
{
    Json map = Json::parse(kOrder);
    for (const char *key : keys)
        map.erase(key);
    return map;
}
} // namespace

class TestOrderRecords : public QObject
{
    Q_OBJECT
private slots:
    // Runs after every data row too, so a row that fails halfway through the locale loop cannot
    // hand its locale to the next one.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void roundTripKeepsTheTextByteForByte()
    {
        const OrderObject order = OrderObject::fromJson(QString::fromLatin1(kOrder));
        QCOMPARE(order.toJson(), QString::fromLatin1(kOrder));
        QCOMPARE(order.startingModeValue, 7);
        QCOMPARE(order.toBePaidPrice, 25.5);
        // The number stays text inside an optional: "4711" in quotes is accepted, while a bare
        // 4711 is refused in wrongTypesFail.
        QCOMPARE(order.userNumber, std::optional<QString>(QStringLiteral("4711")));
        QCOMPARE(OrderObject::fromJson(order.toJson()), order);
        // Equal orders must hash alike, or a hash container would miss an order that was decoded a
        // second time.
        QCOMPARE(qHash(OrderObject::fromJson(order.toJson())), qHash(order));
    }

    void absentUserMembersAreNotWritten()
    {
        const OrderObject order = OrderObject::fromMap(orderWithout({"userId", "userNumber"}));
        QVERIFY(!order.userId && !order.userNumber);
        const Json map = order.toMap();
        // 24 members less the two removed. An absent optional is left out altogether, not written
        // as null or as an empty text.
        QCOMPARE(int(map.size()), 22);
        QVERIFY(!map.contains("userId") && !map.contains("userNumber"));
        // First and last key show that leaving members out does not disturb the order of the rest.
        QCOMPARE(fromStd(map.items().begin().key()), QStringLiteral("createdDate"));
        QCOMPARE(fromStd((--map.end()).key()), QStringLiteral("expectedTimeToBeReadyInMinutes"));
    }

    void missingMembersGiveEmptyValues()
    {
        QCOMPARE(OrderObject::fromJson(QStringLiteral("{}")), OrderObject{});
        // A fraction is cut, not rounded: 29.9 gives 29, not 30.
        const OrderObject order = OrderObject::fromMap(orderWith("expectedTimeToBeReadyInMinutes", 29.9));
        QCOMPARE(order.expectedTimeToBeReadyInMinutes, 29);
    }

    void wrongTypesFail_data()
    {
        QTest::addColumn<QString>("text");
        auto row = [](const char *name, const Json &map) { QTest::newRow(name) << QString::fromStdString(map.dump()); };
        row("starting value as text", orderWith("startingModeValue", "7"));
        row("expected minutes as text", orderWith("expectedTimeToBeReadyInMinutes", "45"));
        row("price as text", orderWith("toBePaidPrice", "25.5"));
        row("phone as number", orderWith("phone", 600000000));
        row("user number as number", orderWith("userNumber", 4711));
        row("payment status as boolean", orderWith("paymentStatus", true));
        // This is valid JSON, so the refusal must come from the check that the top level is an
        // object.
        QTest::newRow("a list, not an order") << QStringLiteral("[1]");
    }
    void wrongTypesFail()
    {
        QFETCH(QString, text);
        QVERIFY_THROWS_EXCEPTION(DecodeError, OrderObject::fromJson(text));
    }

    void paymentStatusWords_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<PaymentStatus>("status");
        QTest::newRow("pending") << QStringLiteral("pending") << PaymentStatus::pending;
        QTest::newRow("paid") << QStringLiteral("paid") << PaymentStatus::paid;
        QTest::newRow("refunded") << QStringLiteral("refunded") << PaymentStatus::refunded;
        QTest::newRow("failed") << QStringLiteral("failed") << PaymentStatus::failed;
        // Words match by exact case, and whatever is not recognised counts as pending, so an
        // unknown word is not taken for a payment.
        QTest::newRow("capitals") << QStringLiteral("PAID") << PaymentStatus::pending;
        QTest::newRow("empty") << QString() << PaymentStatus::pending;
        QTest::newRow("other") << QStringLiteral("settled") << PaymentStatus::pending;
    }
    void paymentStatusWords()
    {
        QFETCH(QString, word);
        QFETCH(PaymentStatus, status);
        OrderObject order;
        order.paymentStatus = word;
        QCOMPARE(order.paymentStatusEnum(), status);
    }

    void priceCategoryCodec()
    {
        const PriceCategory noPrice = PriceCategory::fromJson(QStringLiteral(R"({"id":"p1","name":"Small"})"));
        QCOMPARE(noPrice.price, 0.0);
        // Absent texts are written as empty ones and a zero price as 0, without a decimal point.
        QCOMPARE(noPrice.toJson(),
                 QStringLiteral(R"({"createdDate":"","id":"p1","updatedDate":"","name":"Small","price":0})"));
        QCOMPARE(PriceCategory::fromJson(QStringLiteral(R"({"price":12.75})")).price, 12.75);
        QVERIFY_THROWS_EXCEPTION(DecodeError, PriceCategory::fromJson(QStringLiteral(R"({"price":"12"})")));
    }

    void formatPriceIsTheSameInEveryLanguage_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 25.0 << QStringLiteral("MAD25.00");
        QTest::newRow("grouped") << 1234.5 << QStringLiteral("MAD1,234.50");
        QTest::newRow("zero") << 0.0 << QStringLiteral("MAD0.00");
        // Rounding carries into the whole part: 9.999 becomes 10.00.
        QTest::newRow("rounded up") << 9.999 << QStringLiteral("MAD10.00");
        QTest::newRow("millions") << 1234567.891 << QStringLiteral("MAD1,234,567.89");
        // The sign goes before the currency code, not between the code and the digits.
        QTest::newRow("negative") << -3.5 << QStringLiteral("-MAD3.50");
        QTest::newRow("negative grouped") << -1234.5 << QStringLiteral("-MAD1,234.50");
        // -0.001 rounds to zero at two decimals, and the minus sign must go with the lost digits.
        QTest::newRow("rounds to nothing") << -0.001 << QStringLiteral("MAD0.00");
    }
    // The customer's language writes the amount as its readers do; a language without its own
    // convention here reads it as above.
    void formatPriceFollowsTheCustomersLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("en") << "en" << 1234.5 << QStringLiteral("MAD1,234.50");
        // The amount and the code are joined by a no-break space, so a comparison with an ordinary
        // space would fail.
        QTest::newRow("es") << "es" << 25.0 << QStringLiteral("25,00\u00A0MAD");
        QTest::newRow("es grouped") << "es" << 12345.5 << QStringLiteral("12.345,50\u00A0MAD");
        // French groups thousands with the narrow no-break space U+202F, a different character
        // from the one before the code.
        QTest::newRow("fr") << "fr" << 1234.5 << QStringLiteral("1\u202F234,50\u00A0MAD");
        // The currency sign comes first and ends in the invisible right-to-left mark U+200F, which
        // is part of the expected text.
        QTest::newRow("ar, Moroccan") << "ar" << 1234.5 << QStringLiteral("\u062F.\u0645.\u200F1.234,50");
        QTest::newRow("other") << "de" << 25.0 << QStringLiteral("MAD25.00");
    }
    void formatPriceFollowsTheCustomersLanguage()
    {
        QFETCH(QString, language);
        QFETCH(double, amount);
        QFETCH(QString, text);
        QCOMPARE(formatPrice(amount, language), text);
    }

    void formatPriceIsTheSameInEveryLanguage()
    {
        QFETCH(double, amount);
        QFETCH(QString, text);
        // Several of these locales swap comma and point or place the currency last, so a formatter
        // that read the default locale would fail in one of them.
        for (const char *locale : {"en_US", "fr_FR", "es_ES", "ar_MA", "de_DE"}) {
            QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
            QCOMPARE(formatPrice(amount), text);
        }
    }
};

QTEST_GUILESS_MAIN(TestOrderRecords)
#include "tst_records_orders.moc"
