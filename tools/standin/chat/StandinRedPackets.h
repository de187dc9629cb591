#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

struct StandinContext;
class StandinFriendBook;
class StandinLiveRooms;
class StandinMessageSocketServer;
class StandinStateStore;

// Red packets between two users, kept for the run. Sending spends the
// sender's coins (the profile's "gold", the one ledger) and the receiver gets
// the packet as a 2019 frame; only the receiver may grab it, once, with the
// right password, before it expires a day later. A grab pays the receiver,
// tells the sender (2020, from the grabber) and the grabber (2023, from the
// sender). The info goes to the two parties only, as "bouns". Seeded packets
// (data/chat/redpackets.json) wait for their receivers in the demo, and the
// scripted friends grab a packet sent to them a moment later.
class StandinRedPackets
{
public:
    static constexpr int kTooFewCoins = -101;
    static constexpr int kWrongPassword = -20001;
    static constexpr int kOwnPacket = -20002;
    static constexpr int kNotTheReceiver = -20003;
    static constexpr int kAlreadyGrabbed = -20005;
    static constexpr int kExpired = -20015;
    static constexpr qint64 kLifeMs = 86'400'000;

    StandinRedPackets(StandinLiveRooms &wallets, StandinFriendBook &book);

    // The message socket the frames go out on; demo: the seeded packets wait
    // for their receivers.
    void connect(const StandinContext &context, StandinMessageSocketServer &socket, bool demo);
    // Packets sent (paid for) and grabbed outlive a restart.
    void keepIn(StandinStateStore &state);

    QVariantMap send(const QVariantMap &params);
    QVariantMap grab(const QVariantMap &params);
    QVariantMap info(const QVariantMap &params) const;

    QVariantMap bonus(const QString &bonusId) const { return m_bonuses.value(bonusId); }
    void expire(const QString &bonusId);

private:
    QVariantMap grabAs(const QString &grabber, const QString &id, const QString &password);
    QVariantMap frameOf(const QVariantMap &packet) const;
    QString nicknameOf(const QString &uid) const;
    void deliver(qint64 to, qint64 from, qint32 cid, const QVariantMap &body);
    bool isExpired(const QVariantMap &packet) const;

    StandinLiveRooms &m_wallets;
    StandinFriendBook &m_book;
    StandinMessageSocketServer *m_socket = nullptr;
    QHash<QString, QVariantMap> m_bonuses;
    QSet<QString> m_autoGrabbers;
    qint64 m_autoGrabDelayMs = 1500;
    int m_nextBonus = 1;
};
