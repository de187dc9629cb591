/*
 * Runs sign-in and sign-out around m_attempt, which is set exactly while a login is running. Both
 * ways in end in loginReadyWithBolok, which opens the database and then starts the socket and the
 * user-details branches; branchDone joins them, and the second one to finish calls doLoginSuccess.
 * A failed branch and the time-out go to doLoginFailureWithCode instead. Either outcome takes the
 * attempt out with endAttempt before the caller's block runs, so replies that hold a weak pointer
 * to it no longer pass isCurrent.
 */
#include "LQLoginHelper.h"

#include "LQAlertView.h"
#include "LQCacheDataShare.h"
#include "LQCommonCacheOperate.h"
#include "LQCommonHttpRequest.h"
#include "LQDBCreateTable.h"
#include "LQHistoryLoginStore.h"
#include "LQHttpHelper.h"
#include "LQIntervalTaskHelper.h"
#include "LQLoginCacheOperate.h"
#include "LQLoginHttpRequest.h"
#include "LQNotificationCenter.h"
#include "LQReceiptNotificationHelper.h"
#include "LQRoomInfoManager.h"
#include "LQRouter.h"
#include "LQServerUrls.h"
#include "LQSessionServices.h"
#include "LQSettingHttpRequest.h"
#include "LQSocketBarCenter.h"
#include "LQSocketMessageCenter.h"
#include "LQSocketMessageDBOperate.h"
#include "LQSoundAndVibrateHelper.h"
#include "LQThemeImageCenter.h"
#include "LQUserDefaultsStore.h"
#include "Log.h"
#include "Settings.h"

namespace
{

// For failures that bring no code of their own: database, socket connection, user details and
// time-out.
constexpr int kLocalFailure = -1;
constexpr int kAuthNeedsPhone = 2;

// Held by pointer, so that resetShareStore can destroy the helper and the next shareStore call
// builds another.
std::unique_ptr<LQLoginHelper> &instance()
{
    static std::unique_ptr<LQLoginHelper> helper;
    return helper;
}

} // namespace

// One login attempt: its caller, its time-out and the two branches' flags.
struct LQLoginHelper::Attempt {
    // May be empty; both outcomes test it before the call.
    LoginBlock block;
    platform::TimerHandle timeout;
    // Already true from the start when the login runs without a socket.
    bool socketReady = false;
    bool detailsReady = false;
};

LQLoginHelper &LQLoginHelper::shareStore()
{
    if (!instance())
        instance().reset(new LQLoginHelper);
    return *instance();
}

void LQLoginHelper::resetShareStore()
{
    // References taken from shareStore() earlier dangle after this. m_lifetime goes with the
    // helper, which tells details replies still under way to leave it alone.
    instance().reset();
}

void LQLoginHelper::installSessionServices()
{
    LQSessionServices::install();
    // The lambdas ask shareStore() at each call instead of keeping a pointer, so they reach the
    // new helper after a reset.
    LQReceiptNotificationHelper::setSession({
        .isSignedIn = [] { return shareStore().isSignedIn(); },
        .isLoggingIn = [] { return shareStore().isLoggingIn(); },
        .signOut = [] { shareStore().cancellationLoginUserWithAutoLogin(false); },
    });
    LQSoundAndVibrateHelper::setSwitchReader([](const QString &key) {
        return LQUserDefaultsStore::readUserDefaultsWithKey(key).toBool();
    });
    LQSocketMessageCenter::setNewMessageSound(
        [] { LQSoundAndVibrateHelper::playSystemSoundAndVibrate(); });
}

// The verify record must be in the shared store beforehand. When the database cannot be opened,
// the block is called before this method returns.
void LQLoginHelper::loginReadyWithBolok(LoginBlock block, bool isSocket)
{
    installSessionServices();
    // Before the socket: the pushes waiting for this device come with its verification.
    LQReceiptNotificationHelper::getInstance();
    auto attempt = std::make_shared<Attempt>();
    attempt->block = std::move(block);
    // Dropping the previous attempt here is what silences it: its callbacks hold weak pointers
    // that no longer match m_attempt.
    m_attempt = attempt;
    // doLoginTimeOut does not ask which attempt it was set for, so the timer handle lives in the
    // attempt and must not outlast it.
    attempt->timeout
        = platform::RunLoop::main().after(kLoginTimeoutMs, [this] { doLoginTimeOut(); });

    LQDBCreateTable::Unreadable unreadable;
    if (!LQDBCreateTable::createBatabaseTables(&unreadable)) {
        // Told until dismissed: what the login screen shows of a failure goes in a moment.
        if (unreadable.keptInPlace)
            LQAlertView::showAlertWithTitle({}, kNewerHistoryMessage, "确定", {}, nullptr);
        doLoginFailureWithCode(kLocalFailure,
            unreadable.keptInPlace ? kNewerHistoryMessage : QStringLiteral("创建数据库失败"));
        LQLog(QStringLiteral("--->准备登陆失败，创建数据库失败"));
        return;
    }
    // Here the tables were created, so the login goes on after the notice; only the branch above
    // ends it.
    if (!unreadable.setAside.isEmpty())
        LQAlertView::showAlertWithTitle({}, kUnreadableHistoryMessage, "确定", {}, nullptr);
    // Needs the tables, and comes before this attempt connects its socket.
    LQSocketMessageDBOperate::failMessagesLeftWaiting();

    // Weak, so that a request still under way does not keep a finished attempt alive.
    const std::weak_ptr<Attempt> weak = attempt;
    if (isSocket) {
        socketConnectWithSuccess(
            weak, [this, weak] { branchDone(weak, true); },
            [this, weak](int code, const QString &msg) {
                // doLoginFailureWithCode works on whatever attempt is current. Without this test a
                // late refusal would end a newer attempt, or cut the socket of a user who is
                // already signed in.
                if (!isCurrent(weak))
                    return;
                doLoginFailureWithCode(code, msg);
                LQLog(QStringLiteral("--->准备登陆失败，连接Socket失败"));
            });
    } else {
        // Set before the details are requested, because their reply alone now decides the success.
        attempt->socketReady = true;
    }
    getUserInfosWithType(
        1, [this, weak] { branchDone(weak, false); },
        [this, weak](int code, const QString &msg) {
            if (!isCurrent(weak))
                return;
            doLoginFailureWithCode(code, msg);
            LQLog(QStringLiteral("--->准备登陆失败，获取用户信息失败"));
        });
}

bool LQLoginHelper::loginWithHistoryWithBlock(LoginBlock block)
{
    if (!LQUserDefaultsStore::readUserDefaultsWithKey(kAutoLoginKey).toBool())
        return false;
    const auto verify = LQHistoryLoginStore::getLastHistoryLoginVerify();
    // An entry without uid or token counts as no history, and the shared store is left untouched.
    if (!verify || verify->uid.isEmpty() || verify->token.isEmpty())
        return false;
    // loginReadyWithBolok is given no account and relies on this record, so the order is fixed.
    LQCacheDataShare::shareStore()->setUserVerifyInfo(verify);
    loginReadyWithBolok(std::move(block), true);
    return true;
}

// Both tests are needed. An expired pointer locks to null, which would equal an empty m_attempt
// and let a stale reply through. An ended attempt can also still lock while its block is running,
// and then only the comparison rejects it.
bool LQLoginHelper::isCurrent(const std::weak_ptr<Attempt> &attempt) const
{
    const auto locked = attempt.lock();
    return locked && locked == m_attempt;
}

// Asks for the socket address first and connects second. The request reports (msg, code), which is
// turned round to the (code, msg) of Failure. The connection's result is passed on unchecked; the
// caller's lambdas test isCurrent.
void LQLoginHelper::socketConnectWithSuccess(
    const std::weak_ptr<Attempt> &attempt, Success success, Failure failure)
{
    LQLoginHttpRequest::getSyncScoketInfosWithSuccess(
        [this, attempt, success, failure](const QString &ip, int port) {
            // An address that comes after the outcome must not open a socket.
            if (!isCurrent(attempt))
                return;
            LQSocketMessageCenter::socketConnectWithHost(
                ip, port, [success, failure](bool connected) {
                    if (connected)
                        success();
                    else
                        failure(kLocalFailure, QStringLiteral("连接失败"));
                });
        },
        [failure](const QString &msg, int code) { failure(code, msg); });
}

// The branches may finish in either order. If the details come after 300 ms, only detailsReady is
// set and nothing follows; when the socket is verified after 900 ms both flags are true and the
// login succeeds.
void LQLoginHelper::branchDone(const std::weak_ptr<Attempt> &weak, bool socket)
{
    if (!isCurrent(weak))
        return;
    (socket ? m_attempt->socketReady : m_attempt->detailsReady) = true;
    if (m_attempt->socketReady && m_attempt->detailsReady)
        doLoginSuccess();
}

void LQLoginHelper::getUserInfosWithType(quint32 type, Success success, Failure failure)
{
    // The reply captures this, so it needs a sign that the helper still exists before it touches a
    // member.
    const std::weak_ptr<int> alive = m_lifetime;
    LQLoginCacheOperate::getUserInfosWithType(
        type,
        [this, alive, success](const std::shared_ptr<LQUserInfosModel> &infos) {
            if (alive.expired())
                return;
            // Stored before success is called, since success can complete the login and run a
            // block that reads userInfoModel().
            m_userInfoModel = infos;
            if (success)
                success();
        },
        [failure](const QString &msg) {
            if (failure)
                failure(kLocalFailure, msg);
        });
}

// Returns null when no attempt is running, as at a sign-out after a finished login. isLoggingIn()
// is false from here on.
LQLoginHelper::AttemptPtr LQLoginHelper::endAttempt()
{
    AttemptPtr attempt = std::exchange(m_attempt, nullptr);
    // The returned pointer keeps the attempt alive while its block runs, so the timer is dropped
    // here and not left to the destructor.
    if (attempt)
        attempt->timeout = {};
    return attempt;
}

void LQLoginHelper::doLoginTimeOut()
{
    doLoginFailureWithCode(kLocalFailure, kLoginTimeOutMessage);
}

void LQLoginHelper::doLoginFailureWithCode(int code, const QString &msg)
{
    // The attempt is ended and the socket cut before the block is called, because the block may
    // start a new login at once; cutting afterwards would close the new connection.
    const AttemptPtr attempt = endAttempt();
    LQSocketMessageCenter::cutOffSocket();
    if (attempt && attempt->block)
        attempt->block(code, msg);
}

void LQLoginHelper::doLoginSuccess()
{
    getReviewStatu();
    // Never null here: branchDone has just checked that the attempt is current.
    const AttemptPtr attempt = endAttempt();
    // Set before the block, so the caller sees isSignedIn() as true and a sign-out inside the
    // block can be noticed below.
    m_signedIn = true;
    if (attempt->block)
        attempt->block(1, QStringLiteral("成功"));
    if (!m_signedIn) // the caller signed out at once
        return;
    LQThemeImageCenter::sharedCenter().checkThemeImage();
    LQThemeImageCenter::sharedCenter().getUpdateThemeButtonImageWithSuccess({}, {});
    // Written only after the sign-out test, which leaves the mark of an immediate sign-out as it
    // was set.
    LQUserDefaultsStore::addUserDefaultsWithKey(kAutoLoginKey, true);
    displayTabBar();
    checkVersionUpdate();
    refreshUserData();
    // Kept in a member so that the sign-out can drop a check that has not run yet.
    m_authCheck = platform::RunLoop::main().after(kAuthCheckDelayMs, [this] { checkAuth(); });
}

// None of these tasks waits for another, and the login does not depend on their results. The
// verify record must still be in the shared store, as its uid is read below.
void LQLoginHelper::refreshUserData()
{
    LQIntervalTaskHelper::doEverydayStatLog();
    getUserInfosWithType(3, {}, {});
    LQSessionServices::loadUserLists();
    LQCommonCacheOperate::checkHotUpdateDataWithFinishBlock({});
    LQCommonHttpRequest::getLoactionWithSuccess(
        [](const QString &cityCode, const QString &city) {
            LQUserDefaultsStore::addUserDefaultsWithKey(
                QStringLiteral("LocationCityCode"), cityCode);
            LQUserDefaultsStore::addUserDefaultsWithKey(QStringLiteral("LoacationCityName"), city);
        },
        [](const QString &msg) {
            LQAlertView::showAlertWithTitle({}, msg, QStringLiteral("确定"), QVariant(), {});
        });
    LQUserDefaultsStore::loadBlockedUsersWithUid(
        LQCacheDataShare::shareStore()->userVerifyInfo()->uid);
    LQCommonCacheOperate::getUpdateRoomTipMessageWithSuccess({}, {});
}

void LQLoginHelper::getReviewStatu()
{
    LQCommonHttpRequest::checkAppStoreReviewStatuWithSuccess(
        [](const QString &state, const QString &showPay) {
            // Both values are stored before the notification goes out, so observers that read them
            // get the new ones.
            LQUserDefaultsStore::addUserDefaultsWithKey(
                QStringLiteral("AppStoreReviewStatus"), state);
            LQUserDefaultsStore::addUserDefaultsWithKey(
                QStringLiteral("ThirdPartyPayStatus"), showPay);
            // Screens built before the answer (with the last run's state) follow it.
            LQNotificationCenter::sendNotificationWithName(
                QStringLiteral("AppStoreReviewStatusUpdate"));
        },
        [](const QString &msg) { LQLog(QStringLiteral("--->获取审核状态失败:%1").arg(msg)); });
}

void LQLoginHelper::displayTabBar()
{
    LQRouter::showMainInterface();
}

void LQLoginHelper::checkVersionUpdate()
{
    LQLoginHttpRequest::checkVersionUpdateWithSuccess(
        [](const std::shared_ptr<LQUpdateModel> &update) {
            if (update)
                showVersionUpdate(*update);
        },
        {});
}

void LQLoginHelper::showVersionUpdate(const LQUpdateModel &update)
{
    // Captured by value in the alert handlers, which run after this method has returned. The
    // address is read at the press.
    auto openStorePage
        = [] { LQRouter::openOutsidePage(platform::Settings::shared().value("app-store-url")); };
    // A text that is no number converts to 0 and so counts as kUpdateOptional; a value such as 2
    // shows nothing.
    switch (update.enforce.toInt()) {
    case kUpdateMandatory:
        // There is only one button, so its index is ignored and there is no way to decline. The
        // user is signed out and sent to the start page before the store page opens.
        LQAlertView::showAlertWithTitle(
            update.title, update.text, QStringLiteral("去更新"), QVariant(), [openStorePage](int) {
                shareStore().cancellationLoginUserWithAutoLogin(false);
                LQRouter::showStartPage();
                openStorePage();
            });
        break;
    case kUpdateOptional:
        LQAlertView::showAlertWithTitle(update.title, update.text, QStringLiteral("再说啦"),
            QVariantList { QStringLiteral("去更新") }, [openStorePage](int index) {
                // The dismissing button is index 0; "去更新", the first of the others, is 1.
                if (index == 1)
                    openStorePage();
            });
        break;
    default:
        break;
    }
}

void LQLoginHelper::checkAuth()
{
    LQSettingHttpRequest::checkAuthWithSuccess(
        [](int auth) {
            if (auth == kAuthNeedsPhone)
                LQNotificationCenter::sendNotificationWithName(QStringLiteral("PhoneNumberVerify"));
        },
        {});
}

// A running attempt ends without its block being called. May be called from inside the success
// block; doLoginSuccess then sees m_signedIn as false and starts no post-login tasks.
void LQLoginHelper::cancellationLoginUserWithAutoLogin(bool autoLogin)
{
    endAttempt();
    // Otherwise a check set up within the last 2 s could ask a signed-out user for a phone number.
    m_authCheck = {};
    m_signedIn = false;
    // Frames still waiting for the batch writer belong to this user's file.
    LQSocketMessageDBOperate::shared().signOut();
    LQSocketMessageCenter::signOut();
    LQSocketBarCenter::signOut();
    LQCacheDataShare::shareStore()->clearCacheData();
    LQRoomInfoManager::shareManager()->signOut();
    m_userInfoModel.reset();
    // The chat drafts are this user's: the next account never sees them.
    LQUserDefaultsStore::removeUserDefaultsWithKey(QStringLiteral("SingleChatDraftBox"));
    LQUserDefaultsStore::addUserDefaultsWithKey(kAutoLoginKey, autoLogin);
    LQRouter::dismissMainInterface();
}
