/*
 * Turns a notification's untyped map into a checked push in stages: the json entry, its type, then
 * the fields that type needs. A failed stage logs and returns a default push, whose kind is
 * Ignored, so a caller can decide by the kind alone. The picture and the stream address are
 * optional: a bad one leaves its field empty without dropping the push.
 */
#include "LQPushPayload.h"

#include "Check.h"
#include "Log.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace
{

// The "json" entry: a dictionary, or the JSON text of one.
QVariantMap jsonEntry(const QVariant &value)
{
    if (value.typeId() == QMetaType::QVariantMap)
        return value.toMap();
    if (value.typeId() == QMetaType::QString) {
        // Broken text gives a null document, which is no object, so it ends in the empty map like
        // a value of a wrong type.
        const QJsonDocument doc = QJsonDocument::fromJson(value.toString().toUtf8());
        if (doc.isObject())
            return doc.object().toVariantMap();
    }
    return {};
}

QString roomIdOf(const QVariant &value)
{
    if (!Check::isPureInt(value))
        return {};
    // Writing the parsed number back gives one spelling: 0042 becomes 42. On overflow toLongLong
    // gives 0, so an oversized id comes out empty, like zero and negative ones.
    const qint64 id = value.toString().trimmed().toLongLong();
    return id > 0 ? QString::number(id) : QString();
}

} // namespace

bool LQPushPayload::isPlayableStreamUrl(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    static const QStringList schemes { "rtmp", "rtmps", "http", "https" };
    return url.isValid() && schemes.contains(url.scheme().toLower()) && !url.host().isEmpty();
}

LQPushPayload LQPushPayload::parse(const QVariantMap &payload)
{
    const QVariantMap json = jsonEntry(payload.value(QStringLiteral("json")));
    if (json.isEmpty()) {
        LQLog(QStringLiteral("--->推送缺少json内容, 已忽略"));
        return {};
    }
    const QVariant type = json.value(QStringLiteral("type"));
    if (!Check::isPureInt(type)) {
        LQLog(QStringLiteral("--->推送类型缺失或无效, 已忽略"));
        return {};
    }
    const qint64 typeNumber = type.toString().trimmed().toLongLong();
    if (typeNumber == kTypeMessages)
        return { Kind::OpenMessages, {}, {}, {} };
    if (typeNumber != kTypeLiveRoom) {
        LQLog(QStringLiteral("--->未知推送类型%1, 已忽略").arg(typeNumber));
        return {};
    }
    LQPushPayload push { Kind::OpenLiveRoom, roomIdOf(json.value(QStringLiteral("uid"))), {}, {} };
    if (push.roomId.isEmpty()) {
        LQLog(QStringLiteral("--->直播推送缺少房间号, 已忽略"));
        return {};
    }
    const QVariant icon = json.value(QStringLiteral("icon"));
    if (!Check::isNullWithString(icon))
        push.imageKey = icon.toString();
    const QVariant stream = json.value(QStringLiteral("streamUrl"));
    // A missing, null or empty address is passed over silently; one that is there but unusable,
    // such as a number, is logged.
    const bool isText = stream.typeId() == QMetaType::QString;
    if (isText && isPlayableStreamUrl(stream.toString()))
        push.streamUrl = stream.toString();
    else if (stream.isValid() && !stream.isNull() && !(isText && stream.toString().isEmpty()))
        LQLog(QStringLiteral("--->直播推送的流地址无效, 改由进入房间获取"));
    return push;
}
