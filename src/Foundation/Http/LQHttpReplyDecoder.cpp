#include "LQHttpReplyDecoder.h"

#include "Conversions.h"
#include "Log.h"
#include "ObfuseTableBase64.h"

#include <QJsonDocument>
#include <QStringDecoder>
#include <QUrl>

namespace {

bool isJson(const QString &text)
{
    QJsonParseError error;
    QJsonDocument::fromJson(text.toUtf8(), &error);
    return error.error == QJsonParseError::NoError;
}

} // namespace

QString LQHttpReplyDecoder::unwrap(const QString &text)
{
    if (isJson(text))
        return text;
    if (text.startsWith('"')) {
        QString inner = text;
        inner.replace(QStringLiteral("\\\""), QStringLiteral("\""));
        inner = inner.mid(1, inner.size() - 2);
        if (Conversions::isJsonWithString(inner))
            return inner;
        return ObfuseTableBase64::inst().decode(inner).value_or(inner);
    }
    return ObfuseTableBase64::inst().decode(text).value_or(text);
}

QVariant LQHttpReplyDecoder::parse(const QByteArray &body)
{
    if (body.isEmpty()) {
        LQLog(QStringLiteral("--->解析网络响应数据失败，响应数据对象为空"));
        return {};
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString raw = utf8.decode(body);
    if (utf8.hasError() || raw.isEmpty()) {
        LQLog(QStringLiteral("--->解析网络响应数据失败，响应数据转字符串为空"));
        return {};
    }
    QString text = unwrap(raw);
    // Payment orders carry signatures whose "+" must survive.
    if (!text.contains(QLatin1String("payInfo")))
        text.replace('+', ' ');
    text = QUrl::fromPercentEncoding(text.toUtf8());
    text.remove('\r').remove('\n').remove('\t');
    const QByteArray json = text.toUtf8();
    if (json.isEmpty()) {
        LQLog(QStringLiteral("--->解析网络响应数据错误, 将JSON字符串转换为字典为空"));
        return {};
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) {
        LQLog(QStringLiteral("--->解析网络响应数据时将字符串转为字典错误：%1").arg(error.errorString()));
        return {};
    }
    return doc.toVariant();
}
