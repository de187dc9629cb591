/*
 * Passes an order text to the pay app and turns a payment result into a flat map of names and
 * texts. A result can come back two ways: in the reply to the posted request, or in a return URL
 * that the client hands to processOrderWithPaymentResult. The two paths are independent of each
 * other.
 */
#include "AlipayStandin.h"

#include "PayAppLink.h"
#include "Settings.h"

#include <QUrlQuery>

namespace platform
{

AlipayStandin::AlipayStandin()
    : m_answersThroughCallback(Settings::shared().value("alipay-callback") == "yes")
{
}

AlipayStandin &AlipayStandin::defaultService()
{
    static AlipayStandin service;
    return service;
}

void AlipayStandin::payOrder(
    const QString &orderStr, const QString &fromScheme, CompletionBlock completion)
{
    // Copied before posting, so a later setAnswersThroughCallback leaves a payment under way
    // unchanged.
    const bool answers = m_answersThroughCallback;
    PayAppLink::post(QStringLiteral("payapp/alipay"),
        { { "order", orderStr }, { "scheme", fromScheme } },
        [answers, completion = std::move(completion)](const QVariantMap &reply) {
            const QVariantMap result = reply.value("result").toMap();
            if (answers && completion && !result.isEmpty())
                completion(result);
        });
}

QVariantMap AlipayStandin::resultOfUrl(const QUrl &url)
{
    QVariantMap result;
    const QUrlQuery query(url);
    for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded))
        result.insert(key, value);
    return result;
}

void AlipayStandin::processOrderWithPaymentResult(
    const QUrl &resultUrl, CompletionBlock standby) const
{
    // Lower-cased to match the literals; a URL with another host is ignored without calling
    // standby.
    const QString host = resultUrl.host().toLower();
    if ((host == "safepay" || host == "platformapi") && standby)
        standby(resultOfUrl(resultUrl));
}

} // namespace platform
