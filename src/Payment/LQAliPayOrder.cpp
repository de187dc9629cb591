/*
 * Writes the order as key="value" entries joined by "&", in a fixed sequence that starts with
 * partner and ends with outContext. Empty optional fields are left out, while four fields are
 * first given a default and then written.
 */
#include "LQAliPayOrder.h"

namespace
{

// Changes the order's own field through the reference, so a default stays in the object after
// description() returns. A value set earlier is kept.
void aliPayOrderDefault(QString &field, const QString &value)
{
    if (field.isEmpty())
        field = value;
}

} // namespace

QString LQAliPayOrder::description()
{
    QString text;
    const auto entry = [&text](const QString &key, const QString &value) {
        // Passing both values to one arg call fills them in a single pass, so a "%1" inside the
        // key stays as it is.
        text += QStringLiteral("&%1=\"%2\"").arg(key, value);
    };
    const auto entryWhenSet = [&entry](const QString &key, const QString &value) {
        if (!value.isEmpty())
            entry(key, value);
    };
    if (!partner.isEmpty())
        text = QStringLiteral("partner=\"%1\"").arg(partner);
    entryWhenSet("seller_id", sellerID);
    entryWhenSet("out_trade_no", outTradeNO);
    entryWhenSet("subject", subject);
    entryWhenSet("body", body);
    entryWhenSet("total_fee", totalFee);
    entryWhenSet("notify_url", notifyURL);
    aliPayOrderDefault(service, QStringLiteral("mobile.securitypay.pay"));
    entry("service", service);
    entryWhenSet("payment_type", paymentType);
    aliPayOrderDefault(inputCharset, QStringLiteral("utf-8"));
    entry("_input_charset", inputCharset);
    aliPayOrderDefault(itBPay, QStringLiteral("30m"));
    entry("it_b_pay", itBPay);
    aliPayOrderDefault(showURL, kDefaultShowUrl);
    entry("show_url", showURL);
    entryWhenSet("app_id", appID);
    // Extras go through entry, not entryWhenSet, so an empty value is still written as key="".
    for (const auto &[key, value] : outContext)
        entry(key, value);
    return text;
}
