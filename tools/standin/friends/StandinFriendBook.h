#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

class StandinStateStore;
#include <optional>

// Every user's friend groups, remarks and received applications, from
// data/friends.json: "groups" ({setId, setName, friends: [uid]}), "remarks"
// (uid -> remark) and "applications" are the same seed for each seeded user
// (an account made in the run has the groups, empty, and nothing else);
// "users" are the known profiles (a linked uid without one is listed in its
// group but never among the friends' details); an account of the service
// that the seed does not name shows its public profile, from the accounts.
// Edits are kept per user for the run.
class StandinFriendBook
{
public:
    // A frame to a user's message socket: receiver, sender, command, body.
    using Pusher = std::function<void(qint64 to, qint64 from, qint32 cid, const QVariantMap &body)>;
    // An account's whole profile by uid; empty when there is none.
    using AccountProfiles = std::function<QVariantMap(const QString &uid)>;
    // Where an accepted applicant lands, and an unblocked user who was in no group.
    static constexpr int kNewFriendSet = 4;
    static constexpr int kUnblockedSet = 1;

    explicit StandinFriendBook(const QVariantMap &seed);

    void setPusher(Pusher pusher) { m_pusher = std::move(pusher); }
    // Friendships, groups, remarks, blocks and applications outlive a restart.
    void keepIn(StandinStateStore &state);
    void setAccountProfiles(AccountProfiles profiles) { m_accountProfiles = std::move(profiles); }
    // Whether uid is an account made in the run: it starts with the seed's
    // groups empty, no remarks and no applications.
    void setNewAccount(std::function<bool(const QString &uid)> isNew)
    {
        m_newAccount = std::move(isNew);
    }

    QVariantList groups(const QString &uid);
    // The user's friends' profiles with the user's remarks.
    QVariantList friends(const QString &uid);
    // uid's remark for fid (empty when none), or none when fid is no friend of uid's.
    std::optional<QString> friendRemark(const QString &uid, const QString &fid) const;
    // The seeded profile, else an account's public one.
    QVariantMap profile(const QString &uid) const;
    // The uid whose nickname or uid equals the text (any account's uid);
    // empty when none.
    QString search(const QString &text) const;
    QVariantList applications(const QString &uid) const;

    // False when fid is not one of the user's friends.
    bool moveFriend(const QString &uid, const QString &fid, int gid);
    bool setRemark(const QString &uid, const QString &fid, const QString &remark);
    void removeApplication(const QString &uid, const QString &fid);
    // Files an open application from `from` in `to`'s list (replacing an
    // earlier one of the same applicant) and pushes 2010 to `to`.
    void apply(const QString &from, const QString &to, const QString &reason);
    // uid accepts fid: the application is answered, both are friends, and
    // fid hears 2011.
    void accept(const QString &uid, const QString &fid);
    // Blocking takes fid out of the user's groups; unblocking puts fid back
    // where it was (kUnblockedSet when it was in none) and answers that group.
    void block(const QString &uid, const QString &fid);
    int unblock(const QString &uid, const QString &fid);

private:
    struct Book {
        QVariantList groups;
        QHash<QString, QString> remarks;
        QHash<QString, int> blockedFrom;
    };
    Book &bookOf(const QString &uid);
    Book firstBookOf(const QString &uid) const;
    bool isNewAccount(const QString &uid) const;

    // The group index holding fid, or -1.
    static int groupOf(const Book &book, const QString &fid);
    static void addTo(Book &book, const QString &fid, int gid);
    static void removeFrom(Book &book, const QString &fid);
    QVariantMap userInfo(const QString &uid) const;

    QVariantList m_seedGroups;
    QHash<QString, QString> m_seedRemarks;
    QVariantList m_seedApplications;
    QHash<QString, QVariantMap> m_profiles;
    QHash<QString, Book> m_books;
    QHash<QString, QVariantList> m_applications;
    Pusher m_pusher;
    AccountProfiles m_accountProfiles;
    std::function<bool(const QString &)> m_newAccount;
    int m_nextPush = 1;
};
