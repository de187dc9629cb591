#pragma once

#include <QHash>
#include <QString>
#include <QVariantMap>

#include <optional>

class StandinAccountSecurity;
class StandinApi;
class StandinFriendBook;
class StandinLiveRooms;

// What the one-to-one chat asks besides messages: red packets between two
// users (paid from the coin wallet of the live rooms), blocking and the block
// list (the account's blacklist). Packets live for the run.
class StandinChatRoutes
{
public:
    static constexpr int kTooFewCoins = -101;
    static constexpr int kExpired = -20015;
    static constexpr int kAlreadyGrabbed = -20005;
    static constexpr int kWrongPassword = -20001;

    StandinChatRoutes(
        StandinLiveRooms &wallets, StandinAccountSecurity &security, StandinFriendBook &book);

    void install(StandinApi &api);

    // Test switch: every red-packet path answers this code (-100, -4007,
    // -4008, -20001, ...) until cleared.
    void setForcedBonusCode(std::optional<int> code) { m_forcedCode = code; }
    // A packet of this run, by id (empty when none).
    QVariantMap bonus(const QString &bonusId) const { return m_bonuses.value(bonusId); }
    // Marks a packet as out of date (the next open answers -20015).
    void expire(const QString &bonusId);

private:
    QVariantMap sendBonus(const QVariantMap &params);
    QVariantMap openBonus(const QVariantMap &params);
    QVariantMap bonusInfo(const QVariantMap &params) const;
    QVariantMap block(const QVariantMap &params, bool blocked);

    StandinLiveRooms &m_wallets;
    StandinAccountSecurity &m_security;
    StandinFriendBook &m_book;
    QHash<QString, QVariantMap> m_bonuses;
    int m_nextBonus = 1;
    std::optional<int> m_forcedCode;
};
