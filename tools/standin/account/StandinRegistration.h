#pragma once

#include "StandinHttpRequest.h"
#include "StandinUsers.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>

class StandinApi;
struct StandinContext;

// New accounts and lost passwords. The accounts server: "lqcomm/getpw.do"
// texts a six-digit password to a new number (-103 for a registered one),
// "lqcomm/reg.do" checks it and creates the account (uuid, ssid);
// "lqcomm/findpw.do" texts a reset code, "lqcomm/checkCap.do" checks it for
// that uuid and ssid and "app/recovery/resetpwd.do" sets the password only
// after a passed check. The API server: "user/reg.html" creates the user of
// an account (a taken nickname gets -8) and keeps its face, "third/login.html"
// signs a bound social identity in (unknown -26, one without a phone -27,
// from data/account.json "social") and "third/reg.html" creates a user bound
// to the identity. Texted codes go to the outbox.
class StandinRegistration
{
public:
    struct Text {
        QString phone;
        QString code;
    };
    using TextListener = std::function<void(const Text &text)>;

    StandinRegistration(const QVariantMap &seed, StandinUsers &users, StandinContext &context);

    // demoHooks adds "standin/textcode.html" (phone): the last code texted there.
    void install(StandinApi &api, bool demoHooks);
    // Social bindings and the account serial outlive a restart.
    void keepIn(StandinStateStore &state);

    const QList<Text> &outbox() const { return m_outbox; }
    QString lastCode(const QString &phone) const;
    // Called for every text (lq-standin prints them).
    void setTextListener(TextListener listener) { m_listener = std::move(listener); }
    // The uid an identity is bound to, empty when none.
    QString boundUid(const QString &openid, int opentype) const;

private:
    struct Reset {
        QString code;
        bool checked = false;
    };
    QString text(const QString &phone);
    QVariantMap sendPassword(const QVariantMap &params);
    QVariantMap registerAccount(const QVariantMap &params);
    QVariantMap sendResetCode(const QVariantMap &params);
    QVariantMap checkResetCode(const QVariantMap &params);
    QVariantMap resetPassword(const QVariantMap &params);
    QVariantMap createUser(const StandinHttpRequest &request);
    QVariantMap socialLogin(const QVariantMap &params);
    QVariantMap socialRegister(const StandinHttpRequest &request);
    QVariantMap signedIn(const QString &uid);
    // Makes an account the service's user: uid, token, session, profile, face.
    void makeUser(StandinUsers::User &user, const QString &nickname, const QString &sex,
        const QByteArray &face);

    StandinUsers &m_users;
    StandinContext &m_context;
    QList<QVariantMap> m_bindings; // {openid, opentype, uid}
    QStringList m_withoutPhone; // openids answered -27
    QHash<QString, QString> m_pending; // phone -> texted password
    QHash<QString, Reset> m_resets; // uuid -> code
    QList<Text> m_outbox;
    TextListener m_listener;
    int m_serial = 0;
};
