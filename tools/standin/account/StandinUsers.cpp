#include "StandinUsers.h"

#include <algorithm>

StandinUsers::StandinUsers(const QVariantMap &seed)
{
    for (const QVariant &entry : seed.value("users").toList()) {
        const QVariantMap u = entry.toMap();
        m_users.push_back({ u.value("phone").toString(), u.value("password").toString(),
            u.value("uuid").toString(), u.value("ssid").toString(), u.value("uid").toString(),
            u.value("token").toString(), u.value("role", true).toBool(), u.value("sex").toString(),
            u.value("profile").toMap(), u.value("auth", 1).toInt() });
    }
}

const StandinUsers::User *StandinUsers::byPhone(const QString &phone) const
{
    for (const User &user : m_users) {
        if (!phone.isEmpty() && user.phone == phone)
            return &user;
    }
    return nullptr;
}

StandinUsers::User *StandinUsers::byUid(const QString &uid)
{
    for (User &user : m_users) {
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
    qint64 highest = 20000;
    for (const User &user : m_users)
        highest = std::max(highest, user.uid.toLongLong());
    return QString::number(highest + 1);
}
