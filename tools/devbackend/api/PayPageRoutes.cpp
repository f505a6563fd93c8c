/*
 * Serves the page on which a customer pays an order, and takes the payment. For a pending order
 * the page carries a button whose script posts to the pay route; that route calls changePayment
 * and redirects to the page, which is built afresh from the stored order. Text is escaped as it
 * enters the markup, so callers pass it raw.
 */
#include "Backend.h"
#include "Messages.h"
#include "api/Payments.h"
#include "api/Routes.h"
#include "api/Shapes.h"

#include <QLocale>
#include <QUrl>

namespace {

QString escaped(const QString &text) { return text.toHtmlEscaped(); }

// The same currency text the console shows: "MAD" before the amount, two decimals.
QString priceText(double price) { return QLocale(QLocale::English, QLocale::UnitedStates).toCurrencyString(price, QStringLiteral("MAD"), 2); }

QString row(const QString &label, const QString &value)
{
    // Both values go into one arg call, which fills the markers in a single pass, so a value that
    // itself contains "%2" stays as it is.
    return QStringLiteral("<tr><th>%1</th><td>%2</td></tr>").arg(escaped(label), escaped(value));
}

QString page(Backend &b, const OrderRow &order)
{
    // Uses find, not requireMachine, so the page still opens when the machine is gone. The name
    // row comes from the order's own copy.
    const auto machine = b.store().find<MachineRow>(QStringLiteral("id = ?"), {order.serialId});
    QString html = QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
                                  "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                                  "<title>%1</title><style>body{font-family:sans-serif;margin:2em}"
                                  "th{text-align:left;padding-right:1em}button{font-size:1.5em;padding:.5em 2em}"
                                  "</style></head><body><h1>%1</h1><table>")
                       .arg(escaped(msg::pageTitle()));
    html += row(msg::orderNumber(), order.orderNumber);
    html += row(msg::machine(), order.serialName);
    // If the machine's modes no longer include the ordered value, the bare number is shown, for
    // example 3.
    if (machine)
        html += row(msg::mode(), shape::modeName(machine->modes, order.startingModeValue)
                                         .value_or(QString::number(order.startingModeValue)));
    html += row(msg::price(), priceText(order.toBePaidPrice));
    html += row(msg::paymentStatus(), order.paymentStatus);
    html += QStringLiteral("</table>");
    // Only a pending order gets the button and only a paid one the note; with any other status the
    // table stands alone.
    if (order.paymentStatus == QLatin1String(kPending)) {
        // The id is percent-encoded for the URL here, and the whole path is escaped again below
        // for the attribute it sits in.
        const QString action = QStringLiteral("/client-orders/%1/pay")
                                   .arg(QString::fromLatin1(QUrl::toPercentEncoding(order.id)));
        // Sent as JSON, not as a form: a form is what any other site's page could send here too.
        html += QStringLiteral("<button id=\"pay\" type=\"button\" data-action=\"%1\">%2</button>"
                               "<script>document.getElementById('pay').onclick=function(){"
                               "fetch(this.dataset.action,{method:'POST',headers:{'Content-Type':'application/json'},"
                               "body:'{}'}).then(function(){location.reload()})}</script>")
                    .arg(escaped(action), escaped(msg::payButton()));
    } else if (order.paymentStatus == QLatin1String(kPaid)) {
        html += QStringLiteral("<p id=\"paid\">%1</p>").arg(escaped(msg::paidNote()));
    }
    return html + QStringLiteral("</body></html>");
}

} // namespace

// What a customer's phone opens from the console's QR code.
void addPayPageRoutes(Backend &b, ApiRouter &router)
{
    router.add("GET", QStringLiteral("/client-orders/:orderId"), [&b](const RouteContext &c) {
        return HttpReply::html(page(b, b.requireOrder(c.param(QStringLiteral("orderId")))));
    });

    // A second press after the payment went through shows the paid page again.
    router.add("POST", QStringLiteral("/client-orders/:orderId/pay"), [&b](const RouteContext &c) {
        const OrderRow order = b.requireOrder(c.param(QStringLiteral("orderId")));
        // Only a paid order is skipped; with any other status changePayment decides what happens.
        if (order.paymentStatus != QLatin1String(kPaid))
            changePayment(b, order, PaymentChange::pay);
        // See Other makes the browser fetch the page with GET, so reloading it does not send the
        // payment again.
        return HttpReply::seeOther("/client-orders/" + QUrl::toPercentEncoding(order.id));
    });
}
