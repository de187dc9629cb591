#pragma once

#include <QList>
#include <QVariantList>
#include <QVariantMap>

class StandinApi;

// The ways to find people: "user/searchmore.html" pages through the users of
// data/findfriends/search.json whose uid or nickname holds the keyword;
// "friend/sendsms.html" answers 1 and keeps each invitation it got (in
// memory, for tests).
class StandinFindFriends
{
public:
    explicit StandinFindFriends(const QVariantMap &seed);
    void install(StandinApi &api);

    // The parameters of every invitation received, oldest first.
    const QList<QVariantMap> &invitations() const { return m_invitations; }

private:
    QVariantMap searchPage(const QString &keyword, int page) const;

    QVariantList m_users;
    int m_pageSize = 10;
    QList<QVariantMap> m_invitations;
};
