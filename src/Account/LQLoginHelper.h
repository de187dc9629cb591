#pragma once

#include "LQUserInfosModel.h"
#include "RunLoop.h"

#include <QString>

#include <functional>
#include <memory>

class LQUpdateModel;

// Turns the credentials in the shared store into a signed-in client and takes
// them away again. An attempt opens the user's database, then connects and
// verifies the message socket while it loads the user's details; when both
// are done (within 10 s) the caller hears 1 "成功" and the post-login tasks
// start. Every completion that comes after the attempt's outcome is ignored.
// Main thread only.
class LQLoginHelper
{
public:
    // code 1 with "成功": signed in; any other code: failed, msg is for the user.
    using LoginBlock = std::function<void(int code, const QString &msg)>;
    using Success = std::function<void()>;
    using Failure = std::function<void(int code, const QString &msg)>;

    static constexpr qint64 kLoginTimeoutMs = 10000;
    static inline const QString kLoginTimeOutMessage = QStringLiteral("登陆超时");
    static constexpr qint64 kAuthCheckDelayMs = 2000;
    // Told when the chat history on this device could not be read and a new
    // record was started (the old file is kept aside).
    static inline const QString kUnreadableHistoryMessage
        = QStringLiteral("本机的聊天记录无法读取, 已另存备份并重新开始记录.");
    // Shown, and the login fails with it, when the chat history on this
    // device is sound but written in a form this version cannot read (by a
    // newer one): the file is kept as it is, nothing is started over it.
    static inline const QString kNewerHistoryMessage
        = QStringLiteral("本机的聊天记录由较新版本写入, 此版本无法读取. 记录已原样保留, "
                         "请更新到最新版本后再登录.");
    // "enforce" of the version check: an update that must be made, or may be.
    static constexpr int kUpdateMandatory = 1;
    static constexpr int kUpdateOptional = 0;
    static inline const QString kAutoLoginKey = QStringLiteral("AutoLoginMarkBool");

    static LQLoginHelper &shareStore();
    // A fresh helper (tests).
    static void resetShareStore();

    // Joins the storage, socket and sound layers to each other: the login
    // history and remembered accounts, the push filing, the sound switches.
    // Idempotent; every attempt runs it, the shell may run it at start-up.
    static void installSessionServices();

    // Starts an attempt with the shared store's verify record and returns at
    // once. A new start replaces a running attempt, whose block is not called.
    void loginReadyWithBolok(LoginBlock block, bool isSocket = true);
    // The start page's automatic login: when "AutoLoginMarkBool" is set and
    // the login history has a newest entry, that entry becomes the verify
    // record and an attempt starts (true). Otherwise nothing happens (false).
    bool loginWithHistoryWithBlock(LoginBlock block);
    // Sign-out: both sockets, the user's shared data, the main interface.
    // autoLogin decides whether the next start signs in by itself.
    void cancellationLoginUserWithAutoLogin(bool autoLogin);

    // From a successful attempt until the sign-out.
    bool isSignedIn() const { return m_signedIn; }
    bool isLoggingIn() const { return m_attempt != nullptr; }

    // The user's details by cache level, kept in userInfoModel().
    void getUserInfosWithType(quint32 type, Success success, Failure failure);
    std::shared_ptr<LQUserInfosModel> userInfoModel() const { return m_userInfoModel; }

private:
    struct Attempt;
    using AttemptPtr = std::shared_ptr<Attempt>;

    LQLoginHelper() = default;
    bool isCurrent(const std::weak_ptr<Attempt> &attempt) const;
    void socketConnectWithSuccess(
        const std::weak_ptr<Attempt> &attempt, Success success, Failure failure);
    void branchDone(const std::weak_ptr<Attempt> &attempt, bool socket);
    void doLoginSuccess();
    void doLoginTimeOut();
    void doLoginFailureWithCode(int code, const QString &msg);
    AttemptPtr endAttempt();

    void getReviewStatu();
    void checkVersionUpdate();
    static void showVersionUpdate(const LQUpdateModel &update);
    void checkAuth();
    void displayTabBar();
    void refreshUserData();

    AttemptPtr m_attempt;
    std::shared_ptr<LQUserInfosModel> m_userInfoModel;
    bool m_signedIn = false;
    platform::TimerHandle m_authCheck;
    // Replies that outlive this helper (a test's reset) find it gone.
    std::shared_ptr<int> m_lifetime = std::make_shared<int>();
};
