#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>

class StandinAccountSecurity;
class StandinApi;
class StandinStateStore;
class StandinUsers;
struct StandinContext;

// The personal spaces and profile edits of the seeded users (zone.json): the
// space records ("zone/own_v2.html", "zone/other_v2.html") built from the
// user's profile and the seeded space, the profile edits (nickname for orange
// diamonds, sex once, address and birthday), head and photo uploads stored by
// key, blacklist, reports, lists, boards, gift sales and the garage.
class StandinZone
{
public:
    StandinZone(const QVariantMap &seed, StandinUsers &users, StandinContext &context,
        const StandinAccountSecurity &security);

    void install(StandinApi &api);
    // Photos, gifts held and changes of sex outlive a restart.
    void keepIn(StandinStateStore &state);

    // The record "zone/own_v2.html" answers for uid (empty for an unknown uid).
    QVariantMap space(const QString &uid) const;
    // Every report received: {"uid", "suspectid", "reason", "parts": [names]}.
    const QVariantList &reports() const { return m_reports; }
    // The picture key of the user's current vehicle in the garage (empty: none).
    QString currentVehicle(const QString &uid) const;
    // Whether a user follows a room (an anchor's room id is the anchor's uid):
    // another user's record says so to the one who asks.
    void setFollowLookup(std::function<bool(const QString &uid, const QString &roomId)> lookup)
    {
        m_follows = std::move(lookup);
    }
    // How many fans a user has where the fans list is kept (none: the seed's count).
    void setFansCount(std::function<std::optional<int>(const QString &uid)> count)
    {
        m_fansCount = std::move(count);
    }
    // The asker's remark for a friend; none when fid is no friend of uid's.
    void setFriendLookup(
        std::function<std::optional<QString>(const QString &uid, const QString &fid)> lookup)
    {
        m_friendRemark = std::move(lookup);
    }
    // Whether a user broadcasts now (none: the seed says).
    void setLiveLookup(std::function<std::optional<bool>(const QString &uid)> lookup)
    {
        m_isLive = std::move(lookup);
    }
    // The public record of someone the service shows elsewhere (boards,
    // rooms) who has neither an account nor a seeded space; none: unknown.
    void setPeopleLookup(std::function<std::optional<QVariantMap>(const QString &uid)> lookup)
    {
        m_people = std::move(lookup);
    }

    static constexpr int kTooFewDiamonds = -100;
    static constexpr int kNicknameTaken = -8;
    static constexpr int kSexChanged = -1010;

private:
    QVariantMap rename(const QString &uid, const QString &nickname);
    QVariantMap changeSex(const QString &uid, const QString &sex);
    QVariantMap upload(const QString &uid, const QByteArray &jpeg, bool head);
    QVariantMap sell(const QString &uid, const QString &data, bool expire);
    QStringList &photos(const QString &uid);
    // Another user's record as uid sees it: follow, friendship, remark, blacklist.
    QVariantMap seenBy(const QString &uid, const QString &fid) const;

    StandinUsers &m_users;
    StandinContext &m_context;
    const StandinAccountSecurity &m_security; // the blacklists
    QVariantMap m_seed;
    qint64 m_renameCost = 0;
    QHash<QString, QVariantMap> m_spaces;
    QHash<QString, QStringList> m_photos; // newest first
    QSet<QString> m_sexChanged;
    QVariantList m_reports;
    std::function<bool(const QString &, const QString &)> m_follows;
    std::function<std::optional<int>(const QString &)> m_fansCount;
    std::function<std::optional<QString>(const QString &, const QString &)> m_friendRemark;
    std::function<std::optional<bool>(const QString &)> m_isLive;
    std::function<std::optional<QVariantMap>(const QString &)> m_people;
};
