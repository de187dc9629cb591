/*
 * Makes seeded users answer chat messages by setting two callbacks on the message socket. After a
 * message is relayed, its kind selects the answers, which a main loop timer delivers to the sender
 * once the seeded delay is over. The other callback passes the question of who blocked whom to the
 * account security, so the current blacklist counts.
 */
#include "StandinChatPeers.h"

#include "LQSocketFrameBuilder.h"
#include "RunLoop.h"
#include "StandinAccountSecurity.h"
#include "StandinContext.h"
#include "StandinMessageSocketServer.h"

#include <QHash>

#include <memory>

namespace
{

constexpr qint32 kRelayedChat = 2005;

struct Script {
    qint64 delayMs = 800;
    QHash<qint64, QString> texts; // peer -> its answer to a text
    QVariantMap voice; // objkey, md5, duration
};

// The roles are swapped here: the peer who received the message becomes the sender of the answers.
QList<StandinMessageSocketServer::Pending> answersOf(
    const Script &script, qint64 peer, qint64 to, qint32 cid, const QVariantMap &body)
{
    // Each frame takes a message id of its own, so the two answers to one text stay separate
    // messages.
    const auto frame = [peer, to](qint32 kind, QVariantMap fields) {
        fields.insert("msgid", LQSocketFrameBuilder::getMessageId());
        fields.insert("touid", QString::number(to));
        return StandinMessageSocketServer::Pending { kRelayedChat, fields, peer, kind };
    };
    switch (cid) {
    case 2001:
        // The text comes first, then the voice message, which is the same for each peer.
        return { frame(2001, { { "content", script.texts.value(peer) } }),
            frame(2004, script.voice) };
    case 2002:
        return { frame(
            2002, { { "objkey", body.value("objkey") }, { "md5", body.value("md5") } }) };
    case 2004:
        return { frame(2004,
            { { "objkey", body.value("objkey") }, { "md5", body.value("md5") },
                { "duration", body.value("duration") } }) };
    default:
        // Other kinds get no answer; the timer still runs but delivers nothing.
        return {};
    }
}

} // namespace

void StandinChatPeers::install(const StandinContext &context, StandinMessageSocketServer &socket,
    StandinAccountSecurity &security)
{
    // Shared with the callback, which goes on using the script after install() has returned.
    auto script = std::make_shared<Script>();
    const QVariantMap seed = context.seed(QStringLiteral("chat/peers.json"));
    script->delayMs = seed.value("delayMs", 800).toLongLong();
    for (const QVariant &entry : seed.value("peers").toList())
        script->texts.insert(
            entry.toMap().value("uid").toLongLong(), entry.toMap().value("text").toString());
    script->voice = seed.value("voice").toMap();

    // The callbacks hold references to the security and the socket, so both must live as long as
    // messages are handled.
    socket.isBlocked = [&security](qint64 blocker, qint64 blocked) {
        return security.hasBlocked(QString::number(blocker), QString::number(blocked));
    };
    socket.relayedHook
        = [script, &socket](qint64 sender, qint64 receiver, qint32 cid, const QVariantMap &body) {
              if (!script->texts.contains(receiver))
                  return;
              // Built now and copied into the timer, so the message body need not last until the
              // delay ends.
              const auto answers = answersOf(*script, receiver, sender, cid, body);
              platform::RunLoop::main()
                  .after(script->delayMs,
                      [&socket, sender, answers] {
                          for (const auto &answer : answers)
                              socket.deliver(sender, answer);
                      })
                  .detach();
          };
}
