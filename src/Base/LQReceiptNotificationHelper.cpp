/*
 * Turns socket pushes, socket status changes and network changes into client-wide reactions.
 * Creating the single instance registers the handlers; a delivered notification first passes a
 * check of the session hooks and then reaches its method or lambda. The reactions raise badge
 * counters, fetch data, post further notifications, or open pages through LQRouter. Hooks that are
 * not set count as false, so setSession has to supply them before a reaction can run. A sign-in
 * elsewhere and a refused socket share one path, which signs out and then shows an alert.
 */
#include "LQReceiptNotificationHelper.h"

#include "LQAlertView.h"
#include "LQBadgeCounts.h"
#include "LQCacheDataShare.h"
#include "LQDialogView.h"
#include "LQHttpHelper.h"
#include "LQLoginCacheOperate.h"
#include "LQRouter.h"
#include "LQServerUrls.h"
#include "LQSingleChatDBOperate.h"
#include "LQSocketMessageCenter.h"
#include "LQSocketMessageModel.h"
#include "LQTimeLabelFormatHelper.h"
#include "LQYaoYouCacheOperate.h"
#include "Log.h"

namespace
{

constexpr int kStatusLost = 0;
constexpr int kStatusRefused = 4;

constexpr const char *kPhoneBindingPage = "withdraw/phone/readybind.html";

// The hooks live in a function-local static, built on first use, so they can be set before the
// helper exists and they outlive resetInstance.
LQReceiptNotificationHelper::Session &session()
{
    static LQReceiptNotificationHelper::Session hooks;
    return hooks;
}

bool isSignedIn()
{
    // An empty std::function throws when called, so the hook is tested first; a missing one means
    // not signed in.
    return session().isSignedIn && session().isSignedIn();
}

bool isLoggingIn()
{
    return session().isLoggingIn && session().isLoggingIn();
}

std::unique_ptr<LQReceiptNotificationHelper> &instance()
{
    static std::unique_ptr<LQReceiptNotificationHelper> helper;
    return helper;
}

// The connection's own user. While a login is under way the details may
// still be those of an earlier, failed attempt.
QString counterUid()
{
    // The result picks the counter that a push raises, so it has to be the user whose socket
    // delivered it, both before and after the login ends.
    if (isSignedIn())
        return LQCacheDataShare::shareStore()->signedInUid();
    return LQCacheDataShare::shareStore()->userVerifyInfo()->uid;
}

void showToast(const QString &msg)
{
    LQDialogView::showDialog(msg);
}

// One button, no title; any press runs pressed.
void showAlert(const QString &message, const QString &button, std::function<void()> pressed)
{
    // The button index is ignored and an empty pressed is allowed. The callback is moved into the
    // lambda because the press comes after this function has returned.
    LQAlertView::showAlertWithTitle(
        {}, message, button, QVariant(), [pressed = std::move(pressed)](int) {
            if (pressed)
                pressed();
        });
}

} // namespace

LQReceiptNotificationHelper &LQReceiptNotificationHelper::getInstance()
{
    // The first call creates the helper, and its constructor registers the observations; later
    // calls return the same object and register nothing again.
    if (!instance())
        instance().reset(new LQReceiptNotificationHelper);
    return *instance();
}

void LQReceiptNotificationHelper::setSession(Session hooks)
{
    // All three hooks are replaced together. The handlers look them up at each delivery, so new
    // hooks also apply to observations that are already registered.
    session() = std::move(hooks);
}

void LQReceiptNotificationHelper::resetInstance()
{
    instance().reset();
    // The network callback captures the instance and is not held by m_observer, so it is replaced
    // with an empty one once the instance is gone.
    LQHttpHelper::monitorNetWorkStatus({});
}

LQReceiptNotificationHelper::LQReceiptNotificationHelper()
{
    registerNotification();
}

QString LQReceiptNotificationHelper::differentLoginMessage(const QString &time)
{
    // An empty time drops the word 于 as well, so the sentence reads 您的账户在其他设备登录 without a gap;
    // otherwise 于 and the time stand between the two parts.
    const QString when = time.isEmpty() ? QString() : QStringLiteral("于%1").arg(time);
    return QStringLiteral(
        "您的账户%1在其他设备登录, 请尽快确认是否是您本人操作哦, 否则小秘密可能不保哦~")
        .arg(when);
}

void LQReceiptNotificationHelper::observeSignedIn(
    const QString &name, LQNotificationCenter::Handler handler)
{
    m_observer.observe(name,
        LQSocketMessageCenter::pushesOnly(
            [handler = std::move(handler)](const LQNotification &notification) {
                // The state is read when the notification arrives, not when the observer is
                // registered, so one registration serves users who sign in one after another.
                if (isSignedIn())
                    handler(notification);
            }));
}

void LQReceiptNotificationHelper::observeSession(
    const QString &name, LQNotificationCenter::Handler handler)
{
    m_observer.observe(name,
        LQSocketMessageCenter::pushesOnly(
            [handler = std::move(handler)](const LQNotification &notification) {
                // This gate is wider than the one in observeSignedIn. With the narrower one,
                // pushes that arrive before the login has ended would be lost to the counters.
                if (isSignedIn() || isLoggingIn())
                    handler(notification);
            }));
}

void LQReceiptNotificationHelper::registerNotification()
{
    observeSignedIn(
        QStringLiteral("2024"), [this](const LQNotification &) { getUserInfosFromServer(); });
    // The pushes that waited for this device are sent right after the socket's
    // verification, before the login has ended: they count too.
    observeSession(QStringLiteral("2010"), [](const LQNotification &) {
        // The counter is raised before the notification goes out, so a listener that reads it in
        // response sees the new value.
        LQBadgeCounts::raise(LQBadgeCounts::friendRequestCountKey(counterUid()));
        LQNotificationCenter::sendNotificationWithName(QStringLiteral("FriendRequestCountChanged"));
    });
    observeSession(QStringLiteral("2032"), [](const LQNotification &) {
        LQBadgeCounts::raise(LQBadgeCounts::giftAwardCountKey(counterUid()));
        LQNotificationCenter::sendNotificationWithName(QStringLiteral("YaoXinRefresh"));
    });
    observeSignedIn(
        QStringLiteral("1001"), [this](const LQNotification &n) { cancellationLoginUser(n); });
    observeSignedIn(QStringLiteral("SocketStatusChange"),
        [this](const LQNotification &n) { socketStatusChange(n); });
    observeSignedIn(
        QStringLiteral("2011"), [this](const LQNotification &n) { friendAgreeRequest(n); });
    observeSignedIn(QStringLiteral("PhoneNumberVerify"),
        [this](const LQNotification &) { phoneNumberVerify(); });
    observeSignedIn(QStringLiteral("5000"), [](const LQNotification &n) { recommendedHosts(n); });
    // The HTTP helper reports network changes through a callback and not through m_observer, so
    // the signed-in check is repeated here by hand.
    LQHttpHelper::monitorNetWorkStatus([this](int status) {
        if (isSignedIn())
            networkStatusChange(status);
    });
}

void LQReceiptNotificationHelper::getUserInfosFromServer()
{
    LQLoginCacheOperate::getUserInfosWithType(
        3,
        [](const auto &) {
            LQNotificationCenter::sendNotificationWithName(QStringLiteral("UserInfosUpdate"), 1);
        },
        [](const QString &msg) { showToast(msg); });
}

void LQReceiptNotificationHelper::friendAgreeRequest(const LQNotification &notification)
{
    // The list request and YaoYouRefresh come before the frame is examined, so a notification
    // without a frame still triggers both; only the chat deletion below needs the uid.
    LQYaoYouCacheOperate::getSetListWithType(3, nullptr, nullptr);
    LQNotificationCenter::sendNotificationWithName(QStringLiteral("YaoYouRefresh"));
    const auto frame = notification.objectAs<LQSocketMessagePtr>();
    if (!frame)
        return;
    // A missing "userinfo" or "uid" passes through the QVariant conversions as an empty string,
    // which the next check stops before anything is deleted.
    const QString fid
        = frame->getJsonDict().value(QStringLiteral("userinfo")).toMap().value("uid").toString();
    if (!fid.isEmpty())
        LQSingleChatDBOperate::deleteSingleChatMessageWithFid(fid);
}

void LQReceiptNotificationHelper::cancellationLoginUser(const LQNotification &notification)
{
    const auto frame = notification.objectAs<LQSocketMessagePtr>();
    // Without a frame the stamp is empty, and the sign-out and alert still follow.
    const QString stamp = frame ? QString::number(frame->time) : QString();
    const QString time = LQTimeLabelFormatHelper::getTimeLabelFormatWithTimestamp(
        stamp, QStringLiteral("yyyy-MM-dd HH:mm"));
    showDifferentLoginWithTime(time);
}

void LQReceiptNotificationHelper::showDifferentLoginWithTime(const QString &time)
{
    // Signing out comes before the alert: once isSignedIn answers false, further pushes are
    // dropped while the alert waits. The start page opens only when the button is pressed.
    if (session().signOut)
        session().signOut();
    showAlert(
        differentLoginMessage(time), QStringLiteral("好的"), [] { LQRouter::showStartPage(); });
}

void LQReceiptNotificationHelper::socketStatusChange(const LQNotification &notification)
{
    // A notification without a "status" entry reads as 0, which equals kStatusLost and so leads to
    // a reconnect.
    const int status = notification.object.toMap().value(QStringLiteral("status")).toInt();
    if (status == kStatusLost) {
        // A successful reconnect shows a toast and tells listeners through VevozevSoketReconnect;
        // a failed one ends here silently, with no further try from this callback.
        LQSocketMessageCenter::socketReconnectWithBlock([](bool connected) {
            if (!connected)
                return;
            showToast(QStringLiteral("连接成功"));
            LQNotificationCenter::sendNotificationWithName(QStringLiteral("VevozevSoketReconnect"));
        });
    } else if (status == kStatusRefused) {
        showDifferentLoginWithTime({});
    }
}

void LQReceiptNotificationHelper::phoneNumberVerify()
{
    // The API server's own scheme: the page is opened with the user's session.
    LQRouter::openServicePage(LQServerUrls::api(QString::fromLatin1(kPhoneBindingPage)));
}

void LQReceiptNotificationHelper::recommendedHosts(const LQNotification &notification)
{
    // Every push presents a page of its own; the page reads "list" (or asks for one).
    const auto frame = notification.objectAs<LQSocketMessagePtr>();
    // Without a frame, or without a "list" entry in it, the router receives an invalid QVariant.
    LQRouter::presentRecommendedHosts(
        frame ? frame->getJsonDict().value(QStringLiteral("list")) : QVariant());
}

void LQReceiptNotificationHelper::networkStatusChange(int status)
{
    // The status is posted before the checks below, so listeners also hear of a lost network.
    // Status 0 is posted and nothing is dialled; status 1 is posted and dials only if the socket
    // is neither connected nor connecting.
    LQNotificationCenter::sendNotificationWithName(
        QStringLiteral("NetworkingStatuChanged"), status);
    // A healthy connection stays; a down one is dialled again once.
    if (status < 1 || LQSocketMessageCenter::isConnectedOrConnecting())
        return;
    LQSocketMessageCenter::socketReconnectWithBlock([](bool connected) {
        if (!connected)
            return;
        LQLog(QStringLiteral("---->重连成功"));
        LQNotificationCenter::sendNotificationWithName(QStringLiteral("VevozevSoketReconnect"));
    });
}
