/*
 * Checks the arguments of each outgoing command, gathers them in a body map, has
 * LQSocketFrameBuilder make the record and passes that to LQSocketMessageCenter. The chat senders
 * share sendChat() for the last two steps. One instance holds the verify callback and the observer
 * that answers it: asking for a verify stores the callback, and a later "1000" notification takes
 * it out and runs it. Receipts start from a received body instead; when that cannot be read as
 * JSON, a small scanner pulls out its top-level texts.
 */
#include "LQSocketMessageHelper.h"

#include "LQSocketFrameBuilder.h"
#include "LQSocketMessageCenter.h"
#include "LQSocketSession.h"
#include "Log.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace
{

constexpr const char *kLogPrefix = "--->";

// A pointer in a local static, so that resetInstance() can destroy the helper and getInstance()
// can build another.
std::unique_ptr<LQSocketMessageHelper> &instance()
{
    static std::unique_ptr<LQSocketMessageHelper> helper;
    return helper;
}

// The type counts as well as the content: the text "7" passes, the number 7 does not.
bool isText(const QVariant &value)
{
    return value.typeId() == QMetaType::QString && !value.toString().isEmpty();
}

void putIfGiven(QVariantMap &body, const char *key, const QString &value)
{
    if (!value.isEmpty())
        body.insert(key, value);
}

QString jsonText(QByteArrayView raw)
{
    if (!raw.contains('\\'))
        return QString::fromUtf8(raw);
    // QJsonDocument takes an array or object at the top, not a lone string, so the escaped text is
    // wrapped as an array's one element. If it does not parse, the result is an empty text.
    const QByteArray quoted = "[\"" + raw.toByteArray() + "\"]";
    return QJsonDocument::fromJson(quoted).array().at(0).toString();
}

// The members of a body's top object (text for a string value, invalid for
// any other) read by a scan that follows only strings and nesting: a body
// too deep or with numbers no reader takes still gives its msgid.
QVariantMap topLevelMembers(QByteArrayView json)
{
    QVariantMap members;
    const QByteArrayView trimmed = json.trimmed();
    if (!trimmed.startsWith('{'))
        return members;
    // Depth 1 is the inside of the top object. For {"msgid":"7","n":{"msgid":"8"}} the scan stores
    // msgid "7", then n as invalid when its brace opens; the inner msgid sits at depth 2, where
    // strings are skipped, so it cannot replace the outer one.
    int depth = 0;
    bool expectKey = false;
    bool awaitingValue = false;
    QString key;
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const char c = trimmed[i];
        if (c == '"') {
            qsizetype end = i + 1;
            // A backslash takes the next byte with it, so an escaped quote does not end the
            // string. That step can land past the last byte, hence the >= below.
            while (end < trimmed.size() && trimmed[end] != '"')
                end += trimmed[end] == '\\' ? 2 : 1;
            if (end >= trimmed.size())
                break; // a string that never ends
            if (depth == 1 && expectKey) {
                key = jsonText(trimmed.sliced(i + 1, end - i - 1));
                expectKey = false;
                awaitingValue = true;
            } else if (depth == 1 && awaitingValue) {
                members.insert(key, jsonText(trimmed.sliced(i + 1, end - i - 1)));
                awaitingValue = false;
            }
            // Continues after the closing quote, so braces and commas inside a string never change
            // the depth.
            i = end;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ':')
            continue;
        // The first byte of a number, literal, object or array. The key is stored with an invalid
        // value rather than dropped, so asksForReceipt() still sees that a "status":0 is there.
        if (depth == 1 && awaitingValue) {
            members.insert(key, QVariant());
            awaitingValue = false;
        }
        if (c == '{' || c == '[') {
            ++depth;
            expectKey = depth == 1;
        } else if (c == '}' || c == ']') {
            if (--depth == 0)
                break;
        } else if (c == ',' && depth == 1) {
            expectKey = true;
        }
    }
    return members;
}

} // namespace

LQSocketMessageHelper &LQSocketMessageHelper::getInstance()
{
    if (!instance())
        instance().reset(new LQSocketMessageHelper);
    return *instance();
}

// Drops the observer and any verify callback still waiting; a reference kept from getInstance() is
// dead afterwards.
void LQSocketMessageHelper::resetInstance()
{
    instance().reset();
}

LQSocketMessageHelper::LQSocketMessageHelper()
{
    m_observer.observe(QStringLiteral("1000"),
        LQSocketMessageCenter::pushesOnly([this](const LQNotification &note) {
            const auto model = note.objectAs<LQSocketMessagePtr>();
            const QVariantMap body = model ? model->getJsonDict() : QVariantMap();
            // An unusable reply leaves the callback in place, so a later one can still answer it.
            if (body.isEmpty()) {
                LQLog(QStringLiteral("--->接收Socket验证通知失败，jsonDict为空"));
                return;
            }
            // The member is cleared before the call: the callback runs once per request, and it
            // may store a new one from inside without losing it.
            if (auto block = std::exchange(m_verifyBlock, nullptr))
                block(body);
        }));
}

void LQSocketMessageHelper::sendSocketVerifyMessageWithBlock(VerifyBlock block)
{
    // Stored before the credentials are checked, and through getInstance(), so the observer exists
    // before the frame leaves. A refused request keeps its callback waiting uncalled; a second
    // request replaces the first one's.
    getInstance().m_verifyBlock = std::move(block);
    const LQSocketCredentials who = LQSocketSession::current();
    if (who.uid.isEmpty() || who.token.isEmpty()) {
        LQLog(QStringLiteral("--->发送Socket验证消息失败，uid或token为空"));
        return;
    }
    const QVariantMap body { { "driverid", who.deviceId }, { "token", who.token },
        { "drivertoken", who.deviceToken }, { "pid", "2" } };
    LQSocketMessageCenter::sendSocketMessageWithModel(
        LQSocketFrameBuilder::create(1000, body, 0, kLogPrefix));
}

void LQSocketMessageHelper::sendSocketHeartbeatMessage()
{
    if (!LQSocketMessageCenter::isConnected()) {
        LQLog(QStringLiteral("--->发送Socket心跳包消息失败，Socket断开"));
        return;
    }
    const LQSocketCredentials who = LQSocketSession::current();
    if (who.uid.isEmpty() || who.token.isEmpty()) {
        LQLog(QStringLiteral("--->发送Socket心跳包消息失败，uid或token为空"));
        return;
    }
    const QVariantMap body { { "driverid", who.deviceId }, { "token", who.token },
        { "drivertoken", "" } };
    LQSocketMessageCenter::sendSocketMessageWithModel(
        LQSocketFrameBuilder::create(0, body, 0, kLogPrefix));
}

// With msgid "7", a body without status or with status "" gives true; status "1", 0 or null gives
// false.
bool LQSocketMessageHelper::asksForReceipt(const QVariantMap &body)
{
    if (!isText(body.value("msgid")))
        return false;
    if (!body.contains("status"))
        return true;
    const QVariant status = body.value("status");
    return status.typeId() == QMetaType::QString && status.toString().isEmpty();
}

void LQSocketMessageHelper::sendMessageRecept(const LQSocketMessagePtr &received)
{
    if (!received)
        return;
    // A body no reader takes is never stored; without a receipt the service
    // would send it again at every sign-in. Its msgid is found without it.
    const bool unreadable = received->jsondata.isUnreadable();
    const QVariantMap body
        = unreadable ? topLevelMembers(received->jsondata.bytes()) : received->getJsonDict();
    // Logged before the receipt test, so a dropped body leaves a trace even when no msgid was
    // found in it.
    if (unreadable)
        LQLog(QStringLiteral("--->无法读取的Socket消息已丢弃, cid:%1, %2字节, msgid:%3")
                  .arg(received->cid)
                  .arg(received->jsondata.size())
                  .arg(body.value("msgid").toString()));
    if (!asksForReceipt(body))
        return;
    LQSocketMessageCenter::sendSocketMessageWithModel(
        LQSocketFrameBuilder::create(1003, { { "msgid", body.value("msgid") } }, 0, kLogPrefix));
}

// The cid is also passed as the builder's third argument, where the verify, heartbeat and receipt
// frames pass 0. With handOver false the caller gets the record, but the centre does not.
LQSocketMessagePtr LQSocketMessageHelper::sendChat(
    qint32 cid, const QVariantMap &body, bool handOver)
{
    LQSocketMessagePtr model = LQSocketFrameBuilder::create(cid, body, cid, kLogPrefix);
    if (handOver)
        LQSocketMessageCenter::sendSocketMessageWithModel(model);
    return model;
}

LQSocketMessagePtr LQSocketMessageHelper::sendSocketTextMessage(
    const QString &content, const QString &touid, const QString &msgId)
{
    if (content.isEmpty() || touid.isEmpty()) {
        LQLog(QStringLiteral("--->发送Socket文本消息失败, message或touid为空"));
        return nullptr;
    }
    QVariantMap body { { "content", content }, { "touid", touid } };
    // Without an id from the caller the body has no msgid key at all, rather than an empty one.
    putIfGiven(body, "msgid", msgId);
    return sendChat(2001, body);
}

LQSocketMessagePtr LQSocketMessageHelper::sendSocketImageKey(
    const QString &key, const QString &md5, const QString &touid, const QString &msgId)
{
    // Null and empty differ here: a null argument is refused with a null result, while an empty
    // one still yields a record.
    if (key.isNull() || md5.isNull() || touid.isNull() || msgId.isNull()) {
        LQLog(QStringLiteral("--->发送Socket图片消息失败, message或touid为空"));
        return nullptr;
    }
    const QVariantMap body { { "objkey", key }, { "touid", touid }, { "md5", md5 },
        { "msgid", msgId } };
    // An empty text among them: the record is built but not sent.
    const bool complete = !key.isEmpty() && !md5.isEmpty() && !touid.isEmpty() && !msgId.isEmpty();
    return sendChat(2002, body, complete);
}

LQSocketMessagePtr LQSocketMessageHelper::sendSocketImageKey(
    const QString &key, const QString &md5, const QString &touid)
{
    return sendSocketImageKey(key, md5, touid, getMessageId());
}

LQSocketMessagePtr LQSocketMessageHelper::sendSocketEmojiId(
    const QString &emojiId, const QString &touid, const QString &content, const QString &msgId)
{
    if (emojiId.isEmpty() || touid.isEmpty()) {
        LQLog(QStringLiteral("--->发送Socket表情消息失败, emojiId或touid为空"));
        return nullptr;
    }
    // The content key is there even when the caller has no text: null becomes "".
    QVariantMap body { { "objkey", emojiId }, { "touid", touid },
        { "content", content.isNull() ? "" : content } };
    putIfGiven(body, "msgid", msgId);
    return sendChat(2003, body);
}

LQSocketMessagePtr LQSocketMessageHelper::sendSocketVoiceKey(const QString &key, const QString &md5,
    const QString &touid, const QString &time, const QString &msgId)
{
    if (key.isEmpty() || md5.isEmpty() || touid.isEmpty() || time.isEmpty()) {
        LQLog(QStringLiteral("--->发送Sockety语音消息失败, message或touid为空"));
        return nullptr;
    }
    QVariantMap body { { "objkey", key }, { "touid", touid }, { "md5", md5 },
        { "duration", time } };
    putIfGiven(body, "msgid", msgId);
    return sendChat(2004, body);
}

// The caller cannot choose the msgid here; it has to be read from the returned record. Content may
// be null or empty, the other arguments may not.
LQSocketMessagePtr LQSocketMessageHelper::sendSocketActrionId(const QString &action,
    const QString &nature, const QString &md5, const QString &touid, const QString &content)
{
    if (action.isEmpty() || nature.isEmpty() || touid.isEmpty() || md5.isEmpty()) {
        LQLog(QStringLiteral("--->发送Socket表情消息失败, action或touid为空"));
        return nullptr;
    }
    const QVariantMap body { { "action", action }, { "touid", touid }, { "msgid", getMessageId() },
        { "nature", nature }, { "md5", md5 }, { "content", content.isNull() ? "" : content } };
    return sendChat(2000, body);
}

QString LQSocketMessageHelper::getMessageId()
{
    return LQSocketFrameBuilder::getMessageId();
}
