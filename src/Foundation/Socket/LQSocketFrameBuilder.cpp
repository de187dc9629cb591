/*
 * Turns a command number and a body map into an LQSocketMessageModel ready for sending. The
 * shorter create() looks up the session's uid and hands over to the longer one, which serialises
 * the body once and uses that text for both the length and the payload.
 */
#include "LQSocketFrameBuilder.h"

#include "LQMessageId.h"
#include "LQSocketSession.h"
#include "Log.h"
#include "RunLoop.h"

#include <QJsonDocument>
#include <QJsonObject>

std::shared_ptr<LQSocketMessageModel> LQSocketFrameBuilder::create(
    qint32 cid, const QVariantMap &body, qint32 extend1, const QString &logPrefix)
{
    const QString uidText = LQSocketSession::current().uid;
    bool ok = false;
    const qint64 uid = uidText.toLongLong(&ok);
    // Callers must check for null: an empty or non-numeric uid yields no frame.
    if (uidText.isEmpty() || !ok) {
        LQLog(logPrefix + QStringLiteral("创建Socket消息失败, 没有获取到用户uid"));
        return nullptr;
    }
    return create(cid, uid, body, extend1);
}

std::shared_ptr<LQSocketMessageModel> LQSocketFrameBuilder::create(
    qint32 cid, qint64 uid, const QVariantMap &body, qint32 extend1)
{
    const QString json = bodyText(body);
    return std::make_shared<LQSocketMessageModel>("L", "Q", 2, 1, cid, getSerialId(),
        getJsonDataLengthWithJson(json), uid, platform::RunLoop::main().epochMs(), extend1,
        LQSocketSession::kAppVersionNumber, json);
}

qint32 LQSocketFrameBuilder::getSerialId()
{
    // The remainder always fits qint32: 1,700,000,123,456 gives 123,456. Frames built in the same
    // millisecond share an id.
    return qint32(platform::RunLoop::main().epochMs() % 1'000'000'000);
}

qint32 LQSocketFrameBuilder::getJsonDataLengthWithJson(const QString &json)
{
    // Counts bytes, not characters: é adds 2.
    return json.isEmpty() ? 0 : qint32(json.toUtf8().size());
}

QString LQSocketFrameBuilder::bodyText(const QVariantMap &body)
{
    if (body.isEmpty())
        return {};
    return QString::fromUtf8(
        QJsonDocument(QJsonObject::fromVariantMap(body)).toJson(QJsonDocument::Compact));
}

QString LQSocketFrameBuilder::getMessageId()
{
    const LQSocketCredentials who = LQSocketSession::current();
    return LQMessageId::make(who.uid, who.deviceId);
}
