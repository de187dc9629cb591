/*
 * Takes accounts from a texted code to a usable service user, resets passwords and signs social
 * identities in. By phone, sendPassword leaves a code in m_pending, registerAccount uses it up and
 * adds an account without a uid, and createUser completes that account through makeUser. A reset
 * has to pass sendResetCode, checkResetCode and resetPassword in this order, with its progress in
 * m_resets. socialRegister does account, user and binding in one call, after which socialLogin
 * finds the user through m_bindings.
 */
#include "StandinRegistration.h"

#include "StandinApi.h"
#include "StandinContext.h"

#include <QRandomGenerator>
#include <QRegularExpression>

namespace
{

constexpr int kRegistered = -103;
constexpr int kWrongCode = -29;
constexpr int kBadPhone = -28;
constexpr int kNoPhoneBound = -27;
constexpr int kNotBound = -26;
constexpr int kResetFailed = -23;
constexpr int kRegistrationBadParams = -19;
constexpr int kRegistrationUnknownUser = -11;
constexpr int kNicknameTaken = -8;

QVariantMap registrationOk(QVariantMap reply = {})
{
    reply.insert("code", 1);
    reply.insert("msg", "");
    return reply;
}

// Accepts eleven digits starting with 1. The expression is static, so it is compiled once.
bool isMobile(const QString &phone)
{
    static const QRegularExpression mobile(QStringLiteral("^1\\d{10}$"));
    return mobile.match(phone).hasMatch();
}

// Returns the first part of that name; an empty result stands for no upload.
QByteArray partData(const StandinHttpRequest &request, const QString &name)
{
    for (const StandinUploadPart &part : request.parts) {
        if (part.name == name)
            return part.data;
    }
    return {};
}

} // namespace

StandinRegistration::StandinRegistration(
    const QVariantMap &seed, StandinUsers &users, StandinContext &context)
    : m_users(users)
    , m_context(context)
{
    const QVariantMap social = seed.value("social").toMap();
    for (const QVariant &binding : social.value("bindings").toList())
        m_bindings << binding.toMap();
    m_withoutPhone = social.value("withoutPhone").toStringList();
}

void StandinRegistration::install(StandinApi &api, bool demoHooks)
{
    using Access = StandinApi::Access;
    // Wraps handlers that need only the parameters. The two registrations below are added directly
    // because they also read the uploaded face.
    const auto add
        = [&api](const char *path, std::function<QVariantMap(const QVariantMap &)> handler) {
              api.addHandler(
                  QString::fromLatin1(path),
                  [handler = std::move(handler)](
                      const StandinHttpRequest &r) { return handler(r.params); },
                  Access::SignedOut);
          };
    add("lqcomm/getpw.do", [this](const QVariantMap &p) { return sendPassword(p); });
    add("lqcomm/reg.do", [this](const QVariantMap &p) { return registerAccount(p); });
    add("lqcomm/findpw.do", [this](const QVariantMap &p) { return sendResetCode(p); });
    add("lqcomm/checkCap.do", [this](const QVariantMap &p) { return checkResetCode(p); });
    add("app/recovery/resetpwd.do", [this](const QVariantMap &p) { return resetPassword(p); });
    add("third/login.html", [this](const QVariantMap &p) { return socialLogin(p); });
    api.addHandler(
        "user/reg.html", [this](const StandinHttpRequest &r) { return createUser(r); },
        Access::SignedOut);
    api.addHandler(
        "third/reg.html", [this](const StandinHttpRequest &r) { return socialRegister(r); },
        Access::SignedOut);
    if (demoHooks) {
        api.addHandler(
            "standin/textcode.html",
            [this](const StandinHttpRequest &r) {
                return registrationOk(
                    { { "verifycode", lastCode(r.params.value("phone").toString()) } });
            },
            Access::Control);
    }
}

QString StandinRegistration::lastCode(const QString &phone) const
{
    // The outbox keeps earlier texts, so the search runs from the newest back and a phone texted
    // twice gets its latest code.
    for (auto it = m_outbox.crbegin(); it != m_outbox.crend(); ++it) {
        if (it->phone == phone)
            return it->code;
    }
    return {};
}

QString StandinRegistration::boundUid(const QString &openid, int opentype) const
{
    for (const QVariantMap &binding : m_bindings) {
        // Both values must match: the same openid under another opentype is a different identity.
        if (binding.value("openid").toString() == openid
            && binding.value("opentype").toInt() == opentype)
            return binding.value("uid").toString();
    }
    return {};
}

QString StandinRegistration::text(const QString &phone)
{
    // The number lies between 0 and 999999 and is padded to six digits, so 4217 is texted as
    // 004217.
    const QString code
        = QStringLiteral("%1").arg(QRandomGenerator::global()->bounded(1000000), 6, 10, QChar('0'));
    // The text is stored before the listener runs, so a listener that asks for lastCode already
    // finds it.
    m_outbox.append({ phone, code });
    if (m_listener)
        m_listener(m_outbox.last());
    return code;
}

QVariantMap StandinRegistration::sendPassword(const QVariantMap &params)
{
    const QString phone = params.value("mobileno").toString();
    if (!isMobile(phone))
        return StandinApi::failure(kBadPhone);
    if (m_users.byPhone(phone))
        return StandinApi::failure(kRegistered);
    // A second request overwrites the first code, and only the newest one can register the phone.
    m_pending.insert(phone, text(phone));
    return registrationOk();
}

QVariantMap StandinRegistration::registerAccount(const QVariantMap &params)
{
    const QString phone = params.value("mobileno").toString();
    const QString code = params.value("verifycode").toString();
    // Asked again here because the phone may have been registered since the code was texted, and
    // add() leaves this check to its caller.
    if (m_users.byPhone(phone))
        return StandinApi::failure(kRegistered);
    // The test for an empty code is needed: a phone that was never texted has an empty pending
    // value, which an empty code would match. The texted code is also the first password, so pwd
    // must repeat it.
    if (code.isEmpty() || m_pending.value(phone) != code || params.value("pwd").toString() != code)
        return StandinApi::failure(kWrongCode);
    // Removing the entry lets a code register one account only.
    m_pending.remove(phone);
    ++m_serial;
    // uid stays empty, so sign-in answers -11 with the uuid until createUser has run.
    StandinUsers::User user;
    user.phone = phone;
    user.password = code;
    user.uuid = QStringLiteral("acc-new-%1").arg(m_serial);
    user.ssid = QStringLiteral("ssid-new-%1").arg(m_serial);
    m_users.add(user);
    return registrationOk({ { "uuid", user.uuid }, { "ssid", user.ssid } });
}

QVariantMap StandinRegistration::sendResetCode(const QVariantMap &params)
{
    const QString phone = params.value("phone").toString();
    const StandinUsers::User *user = m_users.byPhone(phone);
    // The next two steps find the account by uuid, so one without a uuid cannot be reset.
    if (!user || user->uuid.isEmpty())
        return StandinApi::failure(kRegistrationUnknownUser);
    // Inserting replaces an earlier reset together with its checked flag, so a new code has to be
    // checked anew.
    m_resets.insert(user->uuid, { text(phone), false });
    return registrationOk({ { "uuid", user->uuid }, { "ssid", user->ssid } });
}

QVariantMap StandinRegistration::checkResetCode(const QVariantMap &params)
{
    const QString uuid = params.value("uuid").toString();
    StandinUsers::User *user = m_users.byUuid(uuid);
    const auto reset = m_resets.find(uuid);
    // The test against end() must stand before reset->code, which reads through the iterator.
    if (!user || user->ssid != params.value("ssid").toString() || reset == m_resets.end()
        || reset->code != params.value("answer").toString())
        return StandinApi::failure(kWrongCode);
    reset->checked = true;
    return registrationOk();
}

QVariantMap StandinRegistration::resetPassword(const QVariantMap &params)
{
    const QString uuid = params.value("uuid").toString();
    StandinUsers::User *user = m_users.byUuid(uuid);
    const QString password = params.value("pwd").toString();
    // A uuid without a reset yields a default Reset whose checked is false, so skipping the
    // earlier steps ends here.
    if (!user || user->ssid != params.value("ssid").toString() || !m_resets.value(uuid).checked
        || password.isEmpty())
        return StandinApi::failure(kResetFailed);
    // One passed check serves for one password change.
    m_resets.remove(uuid);
    user->password = password;
    return registrationOk();
}

// Needs the stored record, not a copy, since it fills the user in place. The uid has to be settled
// first: token, session, face key and roomId are all built from it.
void StandinRegistration::makeUser(
    StandinUsers::User &user, const QString &nickname, const QString &sex, const QByteArray &face)
{
    // An account refused for its missing role keeps the uid it was given.
    if (user.uid.isEmpty())
        user.uid = m_users.freeUid();
    user.token = QStringLiteral("standin-token-%1").arg(user.uid);
    user.sex = sex;
    user.hasRole = true;
    m_context.sessions.insert(user.uid, user.token);
    QString faceKey;
    // Without an upload faceKey stays empty and no file is stored; socialRegister looks for that.
    if (!face.isEmpty()) {
        faceKey = QStringLiteral("face/%1.jpg").arg(user.uid);
        m_context.files.put(faceKey, face);
    }
    // Replaces the whole profile, so anything an account had there before is gone. Balances start
    // as the string "0", the form that the code changing them parses and writes back.
    user.profile = { { "uid", user.uid }, { "nickname", nickname }, { "face", faceKey },
        { "sex", sex }, { "age", "18" }, { "level", "1" }, { "lev", "1" }, { "diamond", "0" },
        { "gold", "0" }, { "bonds", "0" }, { "activebonds", "0" }, { "money", "0" },
        { "roomId", user.uid }, { "phone", user.phone }, { "isnew", "1" } };
}

QVariantMap StandinRegistration::createUser(const StandinHttpRequest &request)
{
    const QVariantMap &p = request.params;
    StandinUsers::User *user = m_users.byUuid(p.value("platuid").toString());
    const QString nickname = p.value("nickname").toString();
    if (!user || user->phone != p.value("phone").toString())
        return StandinApi::failure(kRegistrationUnknownUser);
    // With both uid and token the account is already a user. One that has a uid but no token may
    // go on and keeps its uid.
    if (!user->uid.isEmpty() && !user->token.isEmpty())
        return StandinApi::failure(kRegistrationBadParams);
    if (nickname.isEmpty())
        return StandinApi::failure(kRegistrationBadParams);
    // Must run before makeUser, which writes the nickname into the profile that this check
    // searches.
    if (m_users.nicknameTaken(nickname))
        return StandinApi::failure(kNicknameTaken);
    makeUser(*user, nickname, p.value("sex").toString(), partData(request, QStringLiteral("face")));
    return registrationOk({ { "uid", user->uid }, { "token", user->token } });
}

// An identity without a binding arrives here as an empty uid, which byUid never matches, and so
// gets -26.
QVariantMap StandinRegistration::signedIn(const QString &uid)
{
    const StandinUsers::User *user = m_users.byUid(uid);
    if (!user)
        return StandinApi::failure(kNotBound);
    return registrationOk({ { "uid", user->uid }, { "token", user->token }, { "uuid", user->uuid },
        { "ssid", user->ssid }, { "phone", user->phone } });
}

QVariantMap StandinRegistration::socialLogin(const QVariantMap &params)
{
    const QString openid = params.value("openid").toString();
    if (openid.isEmpty())
        return StandinApi::failure(kRegistrationBadParams);
    // Tested before the bindings, so a listed openid gets -27 whatever its opentype.
    if (m_withoutPhone.contains(openid))
        return StandinApi::failure(kNoPhoneBound);
    return signedIn(boundUid(openid, params.value("opentype").toInt()));
}

QVariantMap StandinRegistration::socialRegister(const StandinHttpRequest &request)
{
    const QVariantMap &p = request.params;
    const QString openid = p.value("openid").toString();
    const int opentype = p.value("opentype").toInt();
    const QString nickname = p.value("nickname").toString();
    if (openid.isEmpty() || opentype < 1 || opentype > 3 || nickname.isEmpty())
        return StandinApi::failure(kRegistrationBadParams);
    // An identity can be bound once; without this, a second user would be created that boundUid
    // never reaches.
    if (!boundUid(openid, opentype).isEmpty())
        return StandinApi::failure(kRegistrationBadParams);
    if (m_users.nicknameTaken(nickname))
        return StandinApi::failure(kNicknameTaken);
    ++m_serial;
    StandinUsers::User fresh;
    // The serial is shared with registerAccount: acc-new-1 may be followed by acc-social-2.
    fresh.uuid = QStringLiteral("acc-social-%1").arg(m_serial);
    // makeUser has to work on the element returned by add(); changes to fresh would not reach the
    // store.
    StandinUsers::User &user = m_users.add(fresh);
    makeUser(user, nickname, p.value("sex").toString(), partData(request, QStringLiteral("face")));
    // An uploaded face wins, and facepath is used only when none came.
    if (user.profile.value("face").toString().isEmpty())
        user.profile["face"] = p.value("facepath");
    // The binding waits for makeUser, which assigns the uid. The openid must also leave
    // m_withoutPhone, or socialLogin would go on answering -27.
    m_bindings.append({ { "openid", openid }, { "opentype", opentype }, { "uid", user.uid } });
    m_withoutPhone.removeAll(openid);
    return signedIn(user.uid);
}

void StandinRegistration::keepIn(StandinStateStore &state)
{
    state.keep(
        QStringLiteral("registration"),
        [this] {
            QVariantList bindings;
            for (const QVariantMap &binding : std::as_const(m_bindings))
                bindings << binding;
            // The serial is saved so that new uuids do not repeat those of accounts restored from
            // an earlier run. Pending codes, resets and the outbox are not saved.
            return StandinStateStore::Records { { "bindings", bindings },
                { "withoutPhone", m_withoutPhone }, { "serial", m_serial } };
        },
        [this](const StandinStateStore::Records &records) {
            // With no records the bindings from the seed stay as they are.
            if (records.isEmpty())
                return;
            // Stored bindings replace the seeded ones; without clearing, a seeded binding that was
            // also saved would appear twice.
            m_bindings.clear();
            for (const QVariant &binding : records.value("bindings").toList())
                m_bindings << binding.toMap();
            m_withoutPhone = records.value("withoutPhone").toStringList();
            m_serial = records.value("serial").toInt();
        });
}
