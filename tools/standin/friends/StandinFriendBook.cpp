/*
 * Holds profiles, friend groups with remarks, and friend applications, by user. A user's book and
 * applications start from the seed, or empty for a new account, and become the user's own at the
 * first change. Being a friend means sitting in one of the book's groups, so the methods test that
 * with groupOf() and change it through addTo() and removeFrom(). apply() and accept() also push a
 * frame to the other side when a pusher is set.
 */
#include "StandinFriendBook.h"
#include "StandinStateStore.h"

namespace
{
const QString kFriends = QStringLiteral("friends");
const QString kSetId = QStringLiteral("setId");
const QString kUid = QStringLiteral("uid");
} // namespace

StandinFriendBook::StandinFriendBook(const QVariantMap &seed)
    : m_seedGroups(seed.value("groups").toList())
    , m_seedApplications(seed.value("applications").toList())
{
    for (const QVariant &user : seed.value("users").toList()) {
        const QVariantMap profile = user.toMap();
        m_profiles.insert(profile.value(kUid).toString(), profile);
    }
    const QVariantMap remarks = seed.value("remarks").toMap();
    for (auto it = remarks.begin(); it != remarks.end(); ++it)
        m_seedRemarks.insert(it.key(), it.value().toString());
}

// Seeded profiles come first and are returned whole; other accounts are cut down to the members
// listed below. An unknown uid gives an empty map, which callers use as the test for existence.
QVariantMap StandinFriendBook::profile(const QString &uid) const
{
    if (const auto it = m_profiles.constFind(uid); it != m_profiles.constEnd())
        return *it;
    const QVariantMap account = m_accountProfiles ? m_accountProfiles(uid) : QVariantMap();
    if (account.isEmpty())
        return {};
    // What others may see of an account: no phone, no balances.
    QVariantMap shown { { kUid, uid } };
    for (const char *key : { "nickname", "face", "sex", "age", "constellation", "level", "lev" })
        shown.insert(QString::fromLatin1(key), account.value(QString::fromLatin1(key)));
    return shown;
}

bool StandinFriendBook::isNewAccount(const QString &uid) const
{
    return m_newAccount && m_newAccount(uid);
}

// Builds a starting book without storing it, so that const methods can use it too.
StandinFriendBook::Book StandinFriendBook::firstBookOf(const QString &uid) const
{
    if (!isNewAccount(uid))
        return { m_seedGroups, m_seedRemarks, {} };
    // The seed's groups, with nobody in them yet.
    QVariantList groups;
    for (const QVariant &group : m_seedGroups) {
        QVariantMap empty = group.toMap();
        empty.insert(kFriends, QVariantList {});
        groups << empty;
    }
    return { groups, {}, {} };
}

// The seed's applications stand in until the user has a list of their own; an own list that is
// empty stays empty.
QVariantList StandinFriendBook::applications(const QString &uid) const
{
    return m_applications.value(uid, isNewAccount(uid) ? QVariantList {} : m_seedApplications);
}

// Creates the book on first access, so even a read through groups() or friends() stores one, and
// keepIn() then saves it.
StandinFriendBook::Book &StandinFriendBook::bookOf(const QString &uid)
{
    auto it = m_books.find(uid);
    if (it == m_books.end())
        it = m_books.insert(uid, firstBookOf(uid));
    return *it;
}

// Tells a stranger from a friend without a remark: the first gives no value, the second an empty
// text. Being const, it looks at a temporary first book when none is stored.
std::optional<QString> StandinFriendBook::friendRemark(const QString &uid, const QString &fid) const
{
    const auto it = m_books.constFind(uid);
    const Book book = it != m_books.constEnd() ? *it : firstBookOf(uid);
    if (uid == fid || groupOf(book, fid) < 0)
        return std::nullopt;
    return book.remarks.value(fid);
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
        for (const QVariant &fid : group.toMap().value(kFriends).toList()) {
            QVariantMap details = profile(fid.toString());
            // A friend without a profile is left out, so this list can be shorter than the groups'
            // own.
            if (details.isEmpty())
                continue;
            details.insert("markname", book.remarks.value(fid.toString()));
            list << details;
        }
    }
    return list;
}

// Matches a whole uid or nickname, not a part of one. If several users share a nickname, the first
// in the map's order is returned; no match gives an empty text.
QString StandinFriendBook::search(const QString &text) const
{
    for (auto it = m_profiles.begin(); it != m_profiles.end(); ++it) {
        if (it.key() == text || it.value().value("nickname").toString() == text)
            return it.key();
    }
    // Every account of the service is found by its number.
    if (!text.isEmpty() && m_accountProfiles && !m_accountProfiles(text).isEmpty())
        return text;
    return {};
}

// Returns the position in the list of groups, not the group's setId; -1 means not a friend.
int StandinFriendBook::groupOf(const Book &book, const QString &fid)
{
    for (int i = 0; i < book.groups.size(); ++i) {
        for (const QVariant &member : book.groups[i].toMap().value(kFriends).toList()) {
            if (member.toString() == fid)
                return i;
        }
    }
    return -1;
}

void StandinFriendBook::removeFrom(Book &book, const QString &fid)
{
    const int from = groupOf(book, fid);
    if (from < 0)
        return;
    QVariantMap source = book.groups[from].toMap();
    QVariantList members = source.value(kFriends).toList();
    members.removeIf([&fid](const QVariant &member) { return member.toString() == fid; });
    source.insert(kFriends, members);
    // The group and its members were taken out as copies, so the change takes effect only when
    // written back.
    book.groups[from] = source;
}

// Does nothing for an unknown gid and does not look for duplicates, so callers check both where it
// matters.
void StandinFriendBook::addTo(Book &book, const QString &fid, int gid)
{
    for (QVariant &group : book.groups) {
        QVariantMap map = group.toMap();
        if (map.value(kSetId).toInt() == gid) {
            map.insert(kFriends, map.value(kFriends).toList() << fid);
            group = map;
            return;
        }
    }
}

bool StandinFriendBook::moveFriend(const QString &uid, const QString &fid, int gid)
{
    Book &book = bookOf(uid);
    const bool known = std::any_of(book.groups.begin(), book.groups.end(),
        [gid](const QVariant &group) { return group.toMap().value(kSetId).toInt() == gid; });
    // Both conditions are tested before anything changes: with an unknown target, removeFrom()
    // would take the friend out and addTo() would not put them back.
    if (groupOf(book, fid) < 0 || !known)
        return false;
    removeFrom(book, fid);
    addTo(book, fid, gid);
    return true;
}

bool StandinFriendBook::setRemark(const QString &uid, const QString &fid, const QString &remark)
{
    Book &book = bookOf(uid);
    if (groupOf(book, fid) < 0)
        return false;
    // Remarks are stored apart from the groups, so one survives a block and applies again after
    // unblocking.
    book.remarks.insert(fid, remark);
    return true;
}

// Writes the list back even if nothing matched, which gives the user a list of their own in place
// of the seed's.
void StandinFriendBook::removeApplication(const QString &uid, const QString &fid)
{
    QVariantList list = applications(uid);
    list.removeIf(
        [&fid](const QVariant &apply) { return apply.toMap().value(kUid).toString() == fid; });
    m_applications.insert(uid, list);
}

// The short form sent with pushes: each value becomes text, and one that is missing becomes an
// empty text.
QVariantMap StandinFriendBook::userInfo(const QString &uid) const
{
    const QVariantMap details = profile(uid);
    QVariantMap info { { kUid, uid } };
    for (const char *key : { "nickname", "face", "level", "lev" })
        info.insert(QString::fromLatin1(key), details.value(QString::fromLatin1(key)).toString());
    return info;
}

void StandinFriendBook::apply(const QString &from, const QString &to, const QString &reason)
{
    // Leaves one application per applicant, the newest in front. It also stores the receiver's
    // list, without which operator[] below would start an empty one and hide the seeded
    // applications.
    removeApplication(to, from);
    QVariantMap application = profile(from);
    application.insert(kUid, from);
    application.insert("reason", reason);
    application.insert("from", "1");
    application.insert("state", "1");
    application.insert("expirestime", "1900000000000");
    m_applications[to].prepend(application);
    if (m_pusher) {
        const QString msgid = QStringLiteral("apply-%1").arg(m_nextPush++);
        m_pusher(to.toLongLong(), from.toLongLong(), 2010,
            { { "msgid", msgid }, { "content", reason }, { "reason", reason },
                { "userinfo", userInfo(from) } });
    }
}

// Marks the application as accepted but keeps it in the list. The friendship is made even if no
// such application exists.
void StandinFriendBook::accept(const QString &uid, const QString &fid)
{
    QVariantList list = applications(uid);
    for (QVariant &entry : list) {
        QVariantMap application = entry.toMap();
        if (application.value(kUid).toString() == fid) {
            application.insert("state", "2");
            entry = application;
        }
    }
    m_applications.insert(uid, list);
    // Each user goes into the other's book; a side that already has the friend keeps them in their
    // present group.
    for (const auto &[owner, other] : { std::pair { uid, fid }, std::pair { fid, uid } }) {
        Book &book = bookOf(owner);
        if (groupOf(book, other) < 0)
            addTo(book, other, kNewFriendSet);
    }
    if (m_pusher) {
        const QString msgid = QStringLiteral("agree-%1").arg(m_nextPush++);
        // The push goes to the applicant and carries the profile of the one who accepted.
        m_pusher(fid.toLongLong(), uid.toLongLong(), 2011,
            { { "msgid", msgid }, { "userinfo", userInfo(uid) } });
    }
}

// For someone who is not a friend nothing is remembered or removed.
void StandinFriendBook::block(const QString &uid, const QString &fid)
{
    Book &book = bookOf(uid);
    const int index = groupOf(book, fid);
    if (index < 0)
        return;
    book.blockedFrom.insert(fid, book.groups[index].toMap().value(kSetId).toInt());
    removeFrom(book, fid);
}

int StandinFriendBook::unblock(const QString &uid, const QString &fid)
{
    Book &book = bookOf(uid);
    // take() gives 0 when no group was remembered. A friend blocked from group 3 returns to 3, and
    // someone who was no friend before goes to kUnblockedSet.
    const int gid = book.blockedFrom.take(fid);
    const int back = gid > 0 ? gid : kUnblockedSet;
    // Someone who became a friend again while blocked is not added twice, though the group
    // returned is still the remembered one.
    if (groupOf(book, fid) < 0)
        addTo(book, fid, back);
    return back;
}

// Saves the books created so far; a user without one gets a first book from the seed again after a
// restart. Remarks and remembered groups are copied into variant maps for saving and converted
// back on loading.
void StandinFriendBook::keepIn(StandinStateStore &state)
{
    state.keep(
        QStringLiteral("friendbook"),
        [this] {
            StandinStateStore::Records records;
            for (auto it = m_books.cbegin(); it != m_books.cend(); ++it) {
                QVariantMap remarks;
                for (auto r = it->remarks.cbegin(); r != it->remarks.cend(); ++r)
                    remarks.insert(r.key(), r.value());
                QVariantMap blockedFrom;
                for (auto b = it->blockedFrom.cbegin(); b != it->blockedFrom.cend(); ++b)
                    blockedFrom.insert(b.key(), b.value());
                records.insert(it.key(),
                    QVariantMap { { "groups", it->groups }, { "remarks", remarks },
                        { "blockedFrom", blockedFrom } });
            }
            return records;
        },
        [this](const StandinStateStore::Records &records) {
            // Loading replaces all books held, so changes made before it are lost.
            m_books.clear();
            for (auto it = records.cbegin(); it != records.cend(); ++it) {
                const QVariantMap kept = it.value().toMap();
                Book book { kept.value("groups").toList(), {}, {} };
                const QVariantMap remarks = kept.value("remarks").toMap();
                for (auto r = remarks.cbegin(); r != remarks.cend(); ++r)
                    book.remarks.insert(r.key(), r.value().toString());
                const QVariantMap blockedFrom = kept.value("blockedFrom").toMap();
                for (auto b = blockedFrom.cbegin(); b != blockedFrom.cend(); ++b)
                    book.blockedFrom.insert(b.key(), b.value().toInt());
                m_books.insert(it.key(), book);
            }
        });
    state.keepHash(QStringLiteral("friendapplications"), m_applications);
    state.keepHash(QStringLiteral("friendprofile"), m_profiles);
    // The pushes' msgids go on where they stopped: a client drops a msgid it had.
    state.keepCounter(QStringLiteral("friendpushes"), m_nextPush);
}
