#include "LQHttpReplyDecoder.h"

#include "Log.h"
#include "ObfuseTableBase64.h"

#include <QCborArray>
#include <QCborMap>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>
#include <QUrl>

#include <map>
#include <vector>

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

// The parsed reply as variants, each text decoded on the way. It is read in
// the CBOR form Qt keeps it in, as Qt's own toVariantMap() does, since there
// a key can be compared where it lies: the entries of a list mostly have the
// same keys, so one equal to the key last seen in its place shares that text
// rather than being copied out again.
class VariantWalk
{
public:
    QVariantMap toMap(const QCborMap &object, bool keepsPlus)
    {
        // The keys come sorted, so each entry goes in at the end, and its
        // value is moved in rather than copied.
        std::map<QString, QVariant> map;
        std::size_t place = 0;
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            QString key = keyAt(place++, it.key());
            const bool keeps = keepsPlus || key == kPlusKeepingKey;
            map.emplace_hint(map.end(), std::move(key), toVariant(it.value(), keeps));
        }
        return QVariantMap(std::move(map));
    }

    QVariantList toList(const QCborArray &array, bool keepsPlus)
    {
        QVariantList list;
        list.reserve(array.size());
        for (const QCborValueConstRef item : array)
            list.append(toVariant(item, keepsPlus));
        return list;
    }

private:
    // What QJsonValue::toVariant() gives, but for the decoded texts.
    QVariant toVariant(QCborValueConstRef value, bool keepsPlus)
    {
        switch (value.type()) {
        case QCborValue::String:
            return decodeText(value.toString(), keepsPlus);
        case QCborValue::Map:
            return toMap(value.toMap(), keepsPlus);
        case QCborValue::Array:
            return toList(value.toArray(), keepsPlus);
        default:
            return value.toVariant();
        }
    }

    QString keyAt(std::size_t place, const QCborValue &key)
    {
        if (place == m_keys.size())
            m_keys.emplace_back();
        auto &[kept, text] = m_keys[place];
        if (key != kept) {
            kept = key;
            text = kept.toString();
        }
        return text;
    }

    std::vector<std::pair<QCborValue, QString>> m_keys;
};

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
    VariantWalk walk;
    if (doc.isArray())
        return walk.toList(QCborArray::fromJsonArray(doc.array()), false);
    return walk.toMap(QCborMap::fromJsonObject(doc.object()), false);
}
