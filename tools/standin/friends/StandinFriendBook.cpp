#include "StandinFriendBook.h"

StandinFriendBook::StandinFriendBook(const QVariantMap &seed)
    : m_seedGroups(seed.value("groups").toList()), m_seedApplications(seed.value("applications").toList())
{
    for (const QVariant &user : seed.value("users").toList()) {
        const QVariantMap profile = user.toMap();
        m_profiles.insert(profile.value("uid").toString(), profile);
    }
}

StandinFriendBook::Book &StandinFriendBook::bookOf(const QString &uid)
{
    auto it = m_books.find(uid);
    if (it == m_books.end())
        it = m_books.insert(uid, Book{m_seedGroups, {}});
    return *it;
}

QVariantList StandinFriendBook::groups(const QString &uid)
{
    return bookOf(uid).groups;
}

QVariantList StandinFriendBook::friends(const QString &uid)
{
    Book &book = bookOf(uid);
    QVariantList list;
    for (const QVariant &group : book.groups) {
        for (const QVariant &fid : group.toMap().value("friends").toList()) {
            QVariantMap profile = m_profiles.value(fid.toString(), {{"uid", fid}});
            profile.insert("markname", book.remarks.value(fid.toString()));
            list << profile;
        }
    }
    return list;
}

QString StandinFriendBook::search(const QString &text) const
{
    for (auto it = m_profiles.begin(); it != m_profiles.end(); ++it) {
        if (it.key() == text || it.value().value("nickname").toString() == text)
            return it.key();
    }
    return {};
}

bool StandinFriendBook::moveFriend(const QString &uid, const QString &fid, int gid)
{
    Book &book = bookOf(uid);
    int from = -1;
    int to = -1;
    for (int i = 0; i < book.groups.size(); ++i) {
        const QVariantMap group = book.groups[i].toMap();
        if (group.value("setId").toInt() == gid)
            to = i;
        for (const QVariant &member : group.value("friends").toList())
            from = member.toString() == fid ? i : from;
    }
    if (from < 0 || to < 0)
        return false;
    QVariantMap source = book.groups[from].toMap();
    QVariantList members = source.value("friends").toList();
    members.removeIf([&fid](const QVariant &member) { return member.toString() == fid; });
    source.insert("friends", members);
    book.groups[from] = source;
    QVariantMap target = book.groups[to].toMap();
    target.insert("friends", target.value("friends").toList() << fid);
    book.groups[to] = target;
    return true;
}

bool StandinFriendBook::setRemark(const QString &uid, const QString &fid, const QString &remark)
{
    for (const QVariant &profile : friends(uid)) {
        if (profile.toMap().value("uid").toString() == fid) {
            bookOf(uid).remarks.insert(fid, remark);
            return true;
        }
    }
    return false;
}

void StandinFriendBook::removeApplication(const QString &uid, const QString &fid)
{
    QVariantList list = applications(uid);
    list.removeIf([&fid](const QVariant &apply) { return apply.toMap().value("uid").toString() == fid; });
    m_applications.insert(uid, list);
}
