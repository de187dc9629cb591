#include "LQHttpReplyDecoder.h"

#include "Conversions.h"
#include "Log.h"
#include "ObfuseTableBase64.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringDecoder>
#include <QUrl>

namespace
{

// Payment orders carry signatures whose "+" must survive.
const QString kPlusKeepingKey = QStringLiteral("payInfo");

bool isJson(const QString &text)
{
    QJsonParseError error;
    QJsonDocument::fromJson(text.toUtf8(), &error);
    return error.error == QJsonParseError::NoError;
}

// The text of a JSON string literal ("..." with its escapes), or null.
QString stringLiteral(const QString &text)
{
    const QJsonDocument doc = QJsonDocument::fromJson('[' + text.toUtf8() + ']');
    const QJsonArray array = doc.array();
    return array.size() == 1 && array.first().isString() ? array.first().toString() : QString();
}

QString decodeValue(QString text, bool keepsPlus)
{
    if (!keepsPlus)
        text.replace('+', ' ');
    return QUrl::fromPercentEncoding(text.toUtf8());
}

QVariant decodeStrings(const QVariant &value, bool keepsPlus)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        return decodeValue(value.toString(), keepsPlus);
    case QMetaType::QVariantMap: {
        QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            it.value() = decodeStrings(it.value(), keepsPlus || it.key() == kPlusKeepingKey);
        return map;
    }
    case QMetaType::QVariantList: {
        QVariantList list = value.toList();
        for (QVariant &item : list)
            item = decodeStrings(item, keepsPlus);
        return list;
    }
    default:
        return value;
    }
}

} // namespace

QString LQHttpReplyDecoder::unwrap(const QString &text)
{
    if (isJson(text))
        return text;
    if (text.startsWith('"')) {
        const QString inner = stringLiteral(text);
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
    QString raw = utf8.decode(body);
    if (utf8.hasError() || raw.isEmpty()) {
        LQLog(QStringLiteral("--->解析网络响应数据失败，响应数据转字符串为空"));
        return {};
    }
    // Bare line breaks and tabs are blanks between tokens or, unescaped
    // inside a text, what would stop it parsing: either way they go.
    raw.remove('\r').remove('\n').remove('\t');
    QString text = unwrap(raw);
    text.remove('\r').remove('\n').remove('\t');
    const QByteArray json = text.toUtf8();
    if (json.isEmpty()) {
        LQLog(QStringLiteral("--->解析网络响应数据错误, 将JSON字符串转换为字典为空"));
        return {};
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) {
        LQLog(QStringLiteral("--->解析网络响应数据时将字符串转为字典错误：%1")
                  .arg(error.errorString()));
        return {};
    }
    return decodeStrings(doc.toVariant(), false);
}
