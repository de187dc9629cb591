/*
 * Holds the accounts in a deque and finds them by walking it from the front, so the first match
 * wins. The lookups hand out pointers into the deque, which stay valid while accounts are added at
 * the end, and changes made through them are changes to the store. Saving and loading identify an
 * account by its position, not by phone or uid.
 */
#include "StandinUsers.h"

#include <algorithm>

namespace
{

// Accounts are kept by place: they are only ever added, and some have no uid yet.
QString keyOf(size_t index)
{
    // Position 12 becomes 000012; the padding makes text order equal to position order up to
    // 999999.
    return QStringLiteral("%1").arg(index, 6, 10, QChar('0'));
}

} // namespace

StandinUsers::StandinUsers(const QVariantMap &seed)
{
    for (const QVariant &entry : seed.value("users").toList()) {
        const QVariantMap u = entry.toMap();
        // The values fill User by position, so their order must follow its members, here and in
        // keepIn.
        m_users.push_back({ u.value("phone").toString(), u.value("password").toString(),
            u.value("uuid").toString(), u.value("ssid").toString(), u.value("uid").toString(),
            u.value("token").toString(), u.value("role", true).toBool(), u.value("sex").toString(),
            u.value("profile").toMap(), u.value("auth", 1).toInt() });
    }
}

const StandinUsers::User *StandinUsers::byPhone(const QString &phone) const
{
    for (const User &user : m_users) {
        // Accounts made from a social identity have no phone, so an empty one must not match them.
        if (!phone.isEmpty() && user.phone == phone)
            return &user;
    }
    return nullptr;
}

StandinUsers::User *StandinUsers::byUid(const QString &uid)
{
    for (User &user : m_users) {
        // Several accounts may lack a uid at the same time; an empty uid finds none of them.
        if (!uid.isEmpty() && user.uid == uid)
            return &user;
    }
    return nullptr;
}

StandinUsers::User *StandinUsers::byUuid(const QString &uuid)
{
    for (User &user : m_users) {
        if (!uuid.isEmpty() && user.uuid == uuid)
            return &user;
    }
    return nullptr;
}

bool StandinUsers::nicknameTaken(const QString &nickname) const
{
    for (const User &user : m_users) {
        if (!nickname.isEmpty() && user.profile.value("nickname").toString() == nickname)
            return true;
    }
    return false;
}

StandinUsers::User &StandinUsers::add(const User &user)
{
    m_users.push_back(user);
    return m_users.back();
}

QString StandinUsers::freeUid() const
{
    // The result is one above the highest uid, at least 20001: 20003 and 20010 give 20011, and
    // gaps are not filled. An empty or non-numeric uid counts as 0.
    qint64 highest = 20000;
    for (const User &user : m_users)
        highest = std::max(highest, user.uid.toLongLong());
    return QString::number(highest + 1);
}

void StandinUsers::keepIn(StandinStateStore &state)
{
    state.keep(
        QStringLiteral("user"),
        [this] {
            StandinStateStore::Records records;
            for (size_t i = 0; i < m_users.size(); ++i) {
                const User &u = m_users[i];
                records.insert(keyOf(i),
                    QVariantMap { { "phone", u.phone }, { "password", u.password },
                        { "uuid", u.uuid }, { "ssid", u.ssid }, { "uid", u.uid },
                        { "token", u.token }, { "role", u.hasRole }, { "sex", u.sex },
                        { "profile", u.profile }, { "auth", u.auth } });
            }
            return records;
        },
        [this](const StandinStateStore::Records &records) {
            for (auto it = records.constBegin(); it != records.constEnd(); ++it) {
                const QVariantMap u = it.value().toMap();
                const User user { u.value("phone").toString(), u.value("password").toString(),
                    u.value("uuid").toString(), u.value("ssid").toString(),
                    u.value("uid").toString(), u.value("token").toString(),
                    u.value("role", true).toBool(), u.value("sex").toString(),
                    u.value("profile").toMap(), u.value("auth", 1).toInt() };
                bool ok = false;
                const size_t index = size_t(it.key().toULongLong(&ok));
                // A key that is not a number names no position and is skipped.
                if (!ok)
                    continue;
                // A saved account replaces the seeded one at its position, and those past the end
                // are appended. Seeded accounts without a record stay.
                if (index < m_users.size())
                    m_users[index] = user;
                else
                    m_users.push_back(user);
            }
        });
}
