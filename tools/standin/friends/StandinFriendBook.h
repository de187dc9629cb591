#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

// Every user's friend groups, remarks and received applications, from
// data/friends.json: "groups" ({setId, setName, friends: [uid]}) and
// "applications" are the same seed for each user; "users" are the known
// profiles. Edits are kept per user for the run.
class StandinFriendBook {
public:
    explicit StandinFriendBook(const QVariantMap &seed);

    QVariantList groups(const QString &uid);
    // The user's friends' profiles with the user's remarks.
    QVariantList friends(const QString &uid);
    QVariantMap profile(const QString &uid) const { return m_profiles.value(uid); }
    // The uid whose nickname or uid equals the text; empty when none.
    QString search(const QString &text) const;
    QVariantList applications(const QString &uid) const { return m_applications.value(uid, m_seedApplications); }

    // False when fid is not one of the user's friends.
    bool moveFriend(const QString &uid, const QString &fid, int gid);
    bool setRemark(const QString &uid, const QString &fid, const QString &remark);
    void removeApplication(const QString &uid, const QString &fid);

private:
    struct Book {
        QVariantList groups;
        QHash<QString, QString> remarks;
    };
    Book &bookOf(const QString &uid);

    QVariantList m_seedGroups;
    QVariantList m_seedApplications;
    QHash<QString, QVariantMap> m_profiles;
    QHash<QString, Book> m_books;
    QHash<QString, QVariantList> m_applications;
};
