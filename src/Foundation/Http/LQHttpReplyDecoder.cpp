#include "LQHttpReplyDecoder.h"

#include "Log.h"
#include "ObfuseTableBase64.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>
#include <QUrl>

#include <map>

namespace
{

// Payment orders carry signatures whose "+" must survive.
const QString kPlusKeepingKey = QStringLiteral("payInfo");

// Bare line breaks and tabs are blanks between tokens or, unescaped inside a
// text, what would stop it parsing: either way they go. A byte order mark
// goes too. The bytes are shared, not copied, when there is nothing to drop.
QByteArray withoutBreaks(QByteArray bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    // Three vectorised searches cost less than one test of every byte.
    if (bytes.contains('\n') || bytes.contains('\r') || bytes.contains('\t'))
        bytes.removeIf([](char c) { return c == '\r' || c == '\n' || c == '\t'; });
    return bytes;
}

// The text of a JSON string literal ("..." with its escapes), or null.
QString stringLiteral(const QByteArray &literal)
{
    const QJsonDocument doc = QJsonDocument::fromJson('[' + literal + ']');
    const QJsonArray array = doc.array();
    return array.size() == 1 && array.first().isString() ? array.first().toString() : QString();
}

// A text value as the service meant it: form "+" signs are blanks (but where
// they must survive) and percent escapes are UTF-8 bytes. Most values hold
// neither and are kept as they are.
QString decodeText(QString text, bool keepsPlus)
{
    if (!keepsPlus && text.contains('+'))
        text.replace('+', ' ');
    if (!text.contains('%'))
        return text;
    return QUrl::fromPercentEncoding(text.toUtf8());
}

QVariant toVariant(QJsonValueConstRef value, bool keepsPlus);

QVariantMap toMap(const QJsonObject &object, bool keepsPlus)
{
    // An object's keys come sorted, so each entry goes in at the end, and
    // its value is moved in rather than copied.
    std::map<QString, QVariant> map;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        QString key = it.key();
        const bool keeps = keepsPlus || key == kPlusKeepingKey;
        map.emplace_hint(map.end(), std::move(key), toVariant(it.value(), keeps));
    }
    return QVariantMap(std::move(map));
}

QVariantList toList(const QJsonArray &array, bool keepsPlus)
{
    QVariantList list;
    list.reserve(array.size());
    for (const QJsonValueConstRef item : array)
        list.append(toVariant(item, keepsPlus));
    return list;
}

// What QJsonValue::toVariant() gives, each text decoded on the way. The
// value is read where it lies, never copied out into a QJsonValue.
QVariant toVariant(QJsonValueConstRef value, bool keepsPlus)
{
    switch (value.type()) {
    case QJsonValue::String:
        return decodeText(value.toString(), keepsPlus);
    case QJsonValue::Object:
        return toMap(value.toObject(), keepsPlus);
    case QJsonValue::Array:
        return toList(value.toArray(), keepsPlus);
    default:
        return value.toVariant();
    }
}

} // namespace

std::optional<QByteArray> LQHttpReplyDecoder::unwrap(const QByteArray &body, QJsonDocument *doc)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(body);
    if (utf8.hasError() || text.isEmpty()) {
        LQLog(QStringLiteral("--->解析网络响应数据失败，响应数据转字符串为空"));
        return std::nullopt;
    }
    if (!text.startsWith('"'))
        return withoutBreaks(ObfuseTableBase64::inst().decode(text).value_or(text).toUtf8());
    // Quoted: JSON in a string, or the own Base64 in one.
    const QString inner = stringLiteral(body);
    const QByteArray json = withoutBreaks(inner.toUtf8());
    *doc = QJsonDocument::fromJson(json);
    if (doc->isObject() && !doc->object().isEmpty())
        return json;
    *doc = {};
    return withoutBreaks(ObfuseTableBase64::inst().decode(inner).value_or(inner).toUtf8());
}

QVariant LQHttpReplyDecoder::parse(const QByteArray &body)
{
    if (body.isEmpty()) {
        LQLog(QStringLiteral("--->解析网络响应数据失败，响应数据对象为空"));
        return {};
    }
    // Plain JSON, as nearly every reply comes, is read once.
    const QByteArray plain = withoutBreaks(body);
    QJsonParseError error;
    QJsonDocument doc = QJsonDocument::fromJson(plain, &error);
    if (error.error != QJsonParseError::NoError) {
        const std::optional<QByteArray> json = unwrap(plain, &doc);
        if (!json)
            return {};
        if (json->isEmpty()) {
            LQLog(QStringLiteral("--->解析网络响应数据错误, 将JSON字符串转换为字典为空"));
            return {};
        }
        if (doc.isNull())
            doc = QJsonDocument::fromJson(*json, &error);
        if (doc.isNull()) {
            LQLog(QStringLiteral("--->解析网络响应数据时将字符串转为字典错误：%1")
                      .arg(error.errorString()));
            return {};
        }
    }
    if (doc.isArray())
        return toList(doc.array(), false);
    return toMap(doc.object(), false);
}
