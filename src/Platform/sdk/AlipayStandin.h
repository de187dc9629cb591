#pragma once

#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>

namespace platform
{

// The Alipay stand-in: hands an order text to the stand-in's Alipay app
// (lq-standin "payapp/alipay"), which opens the client's return URL
// ("<scheme>://safepay/?resultStatus=...") when it is done. With the
// "alipay-callback" setting (or setAnswersThroughCallback) the pay call's own
// callback gets the result too, as the real one may.
class AlipayStandin
{
public:
    using CompletionBlock = std::function<void(const QVariantMap &resultDic)>;

    static AlipayStandin &defaultService();

    void payOrder(const QString &orderStr, const QString &fromScheme, CompletionBlock completion);
    // An opened "safepay" or "platformapi" URL: its result to the standby callback.
    void processOrderWithPaymentResult(const QUrl &resultUrl, CompletionBlock standby) const;
    void setAnswersThroughCallback(bool answers) { m_answersThroughCallback = answers; }

    // The result dictionary a return URL carries in its query.
    static QVariantMap resultOfUrl(const QUrl &url);

private:
    AlipayStandin();
    bool m_answersThroughCallback = false;
};

} // namespace platform
