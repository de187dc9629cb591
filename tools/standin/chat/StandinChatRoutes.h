#pragma once

#include "StandinRedPackets.h"

#include <QHash>
#include <QString>
#include <QVariantMap>

#include <optional>

class StandinAccountSecurity;
class StandinApi;
class StandinFriendBook;
class StandinLiveRooms;

// What the one-to-one chat asks besides messages: red packets between two
// users (StandinRedPackets), blocking and the block list (the account's
// blacklist).
class StandinChatRoutes
{
public:
    static constexpr int kTooFewCoins = StandinRedPackets::kTooFewCoins;
    static constexpr int kExpired = StandinRedPackets::kExpired;
    static constexpr int kAlreadyGrabbed = StandinRedPackets::kAlreadyGrabbed;
    static constexpr int kWrongPassword = StandinRedPackets::kWrongPassword;
    // A packet to someone who blocked the sender.
    static constexpr int kBlockedByPeer = -4008;

    StandinChatRoutes(
        StandinLiveRooms &wallets, StandinAccountSecurity &security, StandinFriendBook &book);

    void install(StandinApi &api);

    // Test switch: every red-packet path answers this code (-100, -4007,
    // -4008, -20001, ...) until cleared.
    void setForcedBonusCode(std::optional<int> code) { m_forcedCode = code; }
    // A packet of this run, by id (empty when none).
    QVariantMap bonus(const QString &bonusId) const { return m_packets.bonus(bonusId); }
    // Marks a packet as out of date (the next open answers -20015).
    void expire(const QString &bonusId) { m_packets.expire(bonusId); }
    StandinRedPackets &redPackets() { return m_packets; }

private:
    QVariantMap block(const QVariantMap &params, bool blocked);

    StandinAccountSecurity &m_security;
    StandinFriendBook &m_book;
    StandinRedPackets m_packets;
    std::optional<int> m_forcedCode;
};
