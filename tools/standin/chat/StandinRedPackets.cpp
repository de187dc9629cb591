/*
 * Keeps red packets as maps by id and moves coins between two wallets as packets are sent and
 * grabbed. send() takes the coins, stores the packet and pushes it to the receiver; grabAs()
 * checks a claim, pays it and notifies both sides; info() reads a packet without changing it.
 * connect() loads the seed and sets the socket, and until then deliver() drops the frames while
 * coins still move. A stored state goes from "waiting" to "grabbed", whereas running out of time
 * is worked out on reading and not written back.
 */
#include "StandinRedPackets.h"
#include "StandinStateStore.h"

#include "LQSocketFrameBuilder.h"
#include "RunLoop.h"
#include "StandinApi.h"
#include "StandinContext.h"
#include "StandinFriendBook.h"
#include "StandinLiveRooms.h"
#include "StandinMessageSocketServer.h"

namespace
{

constexpr qint32 kPacketFrame = 2019;
constexpr qint32 kGrabReceipt = 2020;
constexpr qint32 kGrabNotice = 2023;

QString packetText(const QVariantMap &params, const char *key)
{
    return params.value(QString::fromLatin1(key)).toString();
}

QVariantMap packetOk(QVariantMap reply = {})
{
    reply.insert("code", 1);
    reply.insert("msg", "");
    return reply;
}

// Creation times and expiry checks both read the run loop's clock, so they stay comparable with
// each other.
qint64 packetNow()
{
    return platform::RunLoop::main().epochMs();
}

} // namespace

StandinRedPackets::StandinRedPackets(StandinLiveRooms &wallets, StandinFriendBook &book)
    : m_wallets(wallets)
    , m_book(book)
{
}

void StandinRedPackets::connect(
    const StandinContext &context, StandinMessageSocketServer &socket, bool demo)
{
    // The address is kept for later frames, so the socket must outlive its use here.
    m_socket = &socket;
    const QVariantMap seed = context.seed(QStringLiteral("chat/redpackets.json"));
    m_autoGrabDelayMs = seed.value("autoGrabDelayMs", m_autoGrabDelayMs).toLongLong();
    for (const QVariant &uid : seed.value("autoGrabbers").toList())
        m_autoGrabbers.insert(uid.toString());
    const qint64 now = packetNow();
    for (const QVariant &entry : seed.value("packets").toList()) {
        QVariantMap packet = entry.toMap();
        const QString id = packet.value("bonusid").toString();
        // The id is the key of the hash, so an entry without one could not be found again and is
        // passed over.
        if (id.isEmpty())
            continue;
        // Ages in the seed are relative to the start of the run.
        const qint64 created = now - packet.take("ageMs").toLongLong();
        // An ageMs of 3600000 leaves 82800000 ms until overtime; a packet aged 86400000 or more is
        // expired from the start.
        packet.insert("createtime", created);
        packet.insert("overtime", created + kLifeMs);
        packet.insert("type", packet.value("pwd").toString().isEmpty() ? "1" : "2");
        packet.insert("state", "waiting");
        // This seed flag decides whether a frame is queued and is separate from "state"; take()
        // keeps it out of the stored packet.
        const bool waiting = packet.take("waiting").toBool();
        m_bonuses.insert(id, packet);
        if (demo && waiting)
            socket.welcome(packet.value("fid").toLongLong(),
                { kPacketFrame, frameOf(packet), packet.value("uid").toLongLong(), 0 });
    }
}

QVariantMap StandinRedPackets::frameOf(const QVariantMap &packet) const
{
    QVariantMap body { { "msgid", LQSocketFrameBuilder::getMessageId() },
        { "touid", packet.value("fid") }, { "bid", packet.value("bonusid") },
        { "type", packet.value("type") }, { "num", packet.value("num") },
        { "time", QString::number(packet.value("createtime").toLongLong()) },
        { "overtime", QString::number(packet.value("overtime").toLongLong()) } };
    // A password packet shows its password in the frame in place of the greeting; the greeting can
    // still be read through info().
    if (packet.value("type") == QLatin1String("2"))
        body.insert("pwd", packet.value("pwd"));
    else
        body.insert("content", packet.value("msg"));
    return body;
}

// A uid without a profile gives an empty name, and the notices in grabAs() then simply start or go
// on without one.
QString StandinRedPackets::nicknameOf(const QString &uid) const
{
    return m_book.profile(uid).value("nickname").toString();
}

void StandinRedPackets::deliver(qint64 to, qint64 from, qint32 cid, const QVariantMap &body)
{
    if (m_socket)
        m_socket->deliver(to, { cid, body, from, 0 });
}

// Expired by mark or by time. The end is exclusive: a packet created at 1000 has overtime
// 86401000, is open at 86400999 and expired at 86401000.
bool StandinRedPackets::isExpired(const QVariantMap &packet) const
{
    return packet.value("state") == QLatin1String("expired")
        || packet.value("overtime").toLongLong() <= packetNow();
}

void StandinRedPackets::expire(const QString &bonusId)
{
    // The check keeps operator[] from creating an empty packet under an unknown id.
    if (m_bonuses.contains(bonusId))
        m_bonuses[bonusId].insert("state", "expired");
}

// All refusals come before the wallet is touched, so a failed send costs nothing and leaves no
// packet.
QVariantMap StandinRedPackets::send(const QVariantMap &params)
{
    const QString uid = packetText(params, "uid");
    const QString fid = packetText(params, "fid");
    const qint64 amount = packetText(params, "num").toLongLong();
    // A missing or unreadable "num" converts to 0, so the amount test covers it together with zero
    // and negative amounts.
    if (amount <= 0 || fid.isEmpty() || fid == uid)
        return StandinApi::failure(-3, "参数错误");
    QVariantMap wallet = m_wallets.walletOf(uid);
    const qint64 coins = wallet.value("coin").toLongLong();
    if (coins < amount)
        return StandinApi::failure(kTooFewCoins, "金币不足");
    // The wallet is a local map, so the new balance counts once it is set back. With 100 coins and
    // a packet of 30, "70" is stored as text and also returned in the reply.
    wallet.insert("coin", QString::number(coins - amount));
    m_wallets.setWalletOf(uid, wallet);
    const QString id = QStringLiteral("bonus-%1").arg(m_nextBonus++);
    const QString pwd = packetText(params, "pwd");
    const qint64 created = packetNow();
    const QVariantMap packet { { "bonusid", id }, { "uid", uid }, { "fid", fid },
        { "num", QString::number(amount) }, { "msg", packetText(params, "msg") }, { "pwd", pwd },
        { "type", pwd.isEmpty() ? "1" : "2" }, { "state", "waiting" }, { "createtime", created },
        { "overtime", created + kLifeMs } };
    m_bonuses.insert(id, packet);
    deliver(fid.toLongLong(), uid.toLongLong(), kPacketFrame, frameOf(packet));
    // A scripted friend grabs later through the same checks as a user, with the right password.
    // The packet is looked up again by id, so one that expired meanwhile is refused, and the
    // result is dropped. The callback captures this, which must still exist when it fires.
    if (m_autoGrabbers.contains(fid))
        platform::RunLoop::main()
            .after(m_autoGrabDelayMs, [this, fid, id, pwd] { grabAs(fid, id, pwd); })
            .detach();
    return packetOk({ { "bonusid", id }, { "coin", wallet.value("coin") } });
}

QVariantMap StandinRedPackets::grab(const QVariantMap &params)
{
    return grabAs(
        packetText(params, "uid"), packetText(params, "bonusid"), packetText(params, "pwd"));
}

// The order of the checks decides the answer. Expiry comes first, so a grabbed packet past its day
// answers kExpired and not kAlreadyGrabbed. The password comes last, so someone other than the
// receiver is refused before it is compared.
QVariantMap StandinRedPackets::grabAs(
    const QString &grabber, const QString &id, const QString &password)
{
    auto found = m_bonuses.find(id);
    if (found == m_bonuses.end() || isExpired(*found))
        return StandinApi::failure(kExpired, "红包已过期");
    const QString sender = found->value("uid").toString();
    if (grabber == sender)
        return StandinApi::failure(kOwnPacket, "不能领取自己的红包");
    if (grabber != found->value("fid").toString())
        return StandinApi::failure(kNotTheReceiver, "这不是给你的红包");
    if (found->value("state") == QLatin1String("grabbed"))
        return StandinApi::failure(kAlreadyGrabbed, "红包已被领取");
    const QString pwd = found->value("pwd").toString();
    if (!pwd.isEmpty() && pwd != password)
        return StandinApi::failure(kWrongPassword, "口令错误");
    // This mark is what makes a second grab fail, so it must be set whenever the receiver is paid.
    found->insert("state", "grabbed");
    found->insert("grabber", grabber);
    const qint64 amount = found->value("num").toLongLong();
    QVariantMap wallet = m_wallets.walletOf(grabber);
    wallet.insert("coin", QString::number(wallet.value("coin").toLongLong() + amount));
    m_wallets.setWalletOf(grabber, wallet);
    const QString grabberName = nicknameOf(grabber);
    const QString senderName = nicknameOf(sender);
    deliver(sender.toLongLong(), grabber.toLongLong(), kGrabReceipt,
        { { "msgid", LQSocketFrameBuilder::getMessageId() }, { "touid", sender }, { "bid", id },
            { "nickname", grabberName },
            { "content", QStringLiteral("%1领取了你的红包").arg(grabberName) } });
    deliver(grabber.toLongLong(), sender.toLongLong(), kGrabNotice,
        { { "msgid", LQSocketFrameBuilder::getMessageId() }, { "touid", grabber }, { "bid", id },
            { "nickname", senderName },
            { "content", QStringLiteral("你领取了%1的红包").arg(senderName) } });
    return packetOk({ { "bonusid", id }, { "num", found->value("num") } });
}

// An unknown id answers kExpired, but a known packet past its time is still described, with
// "expired" as its state.
QVariantMap StandinRedPackets::info(const QVariantMap &params) const
{
    const QVariantMap found = m_bonuses.value(packetText(params, "bonusid"));
    if (found.isEmpty())
        return StandinApi::failure(kExpired, "红包已过期");
    const QString asker = packetText(params, "uid");
    if (asker != found.value("uid").toString() && asker != found.value("fid").toString())
        return StandinApi::failure(kNotTheReceiver, "无权查看该红包");
    // Expiry outranks the stored state here too: a packet that was grabbed reads "expired" once
    // its day is over.
    QVariantMap bouns { { "bonusid", found.value("bonusid") }, { "uid", found.value("uid") },
        { "fid", found.value("fid") }, { "num", found.value("num") }, { "msg", found.value("msg") },
        { "type", found.value("type") },
        { "state", isExpired(found) ? QStringLiteral("expired") : found.value("state").toString() },
        { "password", found.value("pwd") },
        { "createtime", QVariantMap { { "time", found.value("createtime") } } } };
    return packetOk({ { "bouns", bouns } });
}

// The packets and the counter belong together: a counter starting again at 1 would reuse "bonus-1"
// and overwrite a kept packet.
void StandinRedPackets::keepIn(StandinStateStore &state)
{
    state.keepHash(QStringLiteral("redpacket"), m_bonuses);
    state.keepCounter(QStringLiteral("redpackets"), m_nextBonus);
}
