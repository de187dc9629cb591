/*
 * Answers sign-in, profile, socket address, phone-binding and coupon exchange requests out of the
 * records in StandinUsers. A handler takes its parameters from the request, finds the user by
 * phone or uid and replies with a map whose code is set by success() or StandinApi::failure(). The
 * handlers keep a reference to the user store, so the store must live as long as the api can call
 * them.
 */
#include "StandinAccountRoutes.h"

#include "StandinApi.h"
#include "StandinUsers.h"

namespace
{

constexpr int kWrongPassword = -16;
constexpr int kUnknownUser = -11;
constexpr int kNoRole = -1005;
constexpr int kNotEnough = -104; // too few active coupons
constexpr qint64 kBondsPerDiamond = 10;

// code and msg are inserted last, so a passed field with either name is overwritten.
QVariantMap success(QVariantMap fields = {})
{
    fields.insert("code", 1);
    fields.insert("msg", "");
    return fields;
}

QVariantMap login(const StandinUsers &users, const StandinHttpRequest &request)
{
    // On sign-in platuid carries the phone number; in the refusals below the same key carries the
    // uuid.
    const StandinUsers::User *user = users.byPhone(request.params.value("platuid").toString());
    if (!user)
        return StandinApi::failure(kUnknownUser);
    if (user->password != request.params.value("pwd").toString())
        return StandinApi::failure(kWrongPassword);
    // A newly registered account has a uuid but no uid. This test comes before hasRole, which is
    // true by default; "user/reg.html" later finds the account by the uuid returned here.
    if (user->uid.isEmpty()) {
        QVariantMap reply = StandinApi::failure(kUnknownUser);
        reply.insert("platuid", user->uuid);
        return reply;
    }
    if (!user->hasRole) {
        QVariantMap reply = StandinApi::failure(kNoRole);
        reply.insert("platuid", user->uuid);
        reply.insert("uid", user->uid);
        reply.insert("sex", user->sex);
        return reply;
    }
    return success({ { "uuid", user->uuid }, { "ssid", user->ssid }, { "uid", user->uid },
        { "token", user->token } });
}

QVariantMap exchange(StandinUsers &users, const StandinHttpRequest &request)
{
    StandinUsers::User *user = users.byUid(request.params.value("uid").toString());
    const qint64 wanted = request.params.value("diamond").toLongLong();
    // A missing or non-numeric amount converts to 0 and is refused here too.
    if (!user || wanted <= 0)
        return StandinApi::failure(-19);
    QVariantMap &profile = user->profile;
    // Ten coupons buy one diamond.
    const qint64 bonds = profile.value("activebonds").toLongLong();
    // With 35 coupons, 3 diamonds cost 30 and leave 5, while 4 would need 40 and are refused
    // before anything changes.
    if (bonds < wanted * kBondsPerDiamond)
        return StandinApi::failure(kNotEnough, QStringLiteral("耀券不足"));
    // profile refers to the stored map, so both balances change in place; they are kept as decimal
    // strings.
    profile["activebonds"] = QString::number(bonds - wanted * kBondsPerDiamond);
    profile["diamond"] = QString::number(profile.value("diamond").toLongLong() + wanted);
    return success({ { "cv",
        QVariantMap {
            { "activebonds", profile["activebonds"] }, { "diamond", profile["diamond"] } } } });
}

} // namespace

void StandinAccountRoutes::install(
    StandinApi &api, StandinUsers &users, PortSource messageSocketPort)
{
    api.addHandler(
        "user/login.html",
        [&users](const StandinHttpRequest &request) { return login(users, request); },
        StandinApi::Access::SignedOut);
    api.addHandler(
        "sync/me.html",
        [&users](const StandinHttpRequest &request) {
            // Taking the failure clears it, so one request fails and the next is answered
            // normally.
            if (users.takeProfileReadFailure())
                return StandinApi::failure(-9999);
            const StandinUsers::User *user = users.byUid(request.params.value("uid").toString());
            return user ? success({ { "user", user->profile } }) : StandinApi::failure(-4001);
        },
        StandinApi::Access::SignedIn);
    api.addHandler(
        "sync/scoket.html",
        [messageSocketPort](const StandinHttpRequest &) {
            // The port is asked for on each request, not fixed at install time.
            return success({ { "ip", "127.0.0.1" }, { "port", messageSocketPort() } });
        },
        StandinApi::Access::SignedIn);
    api.addHandler(
        "room/checkAuth.html",
        [&users](const StandinHttpRequest &request) {
            const StandinUsers::User *user = users.byUid(request.params.value("uid").toString());
            // An unknown uid gets 1, the same as a user's default auth.
            return success({ { "auth", user ? user->auth : 1 } });
        },
        StandinApi::Access::SignedIn);
    api.addHandler(
        "user/exchangediamond.html",
        [&users](const StandinHttpRequest &request) { return exchange(users, request); },
        StandinApi::Access::SignedIn);
}
