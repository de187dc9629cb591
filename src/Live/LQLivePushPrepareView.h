#pragma once

#include "Image.h"
#include "LQStreamModel.h"
#include "View.h"

#include <QVariantMap>

#include <functional>
#include <memory>

namespace ui
{
class ViewController;
}
class LQLiveMainViewController;
class LQPrivateLiveStartView;
class LQVideoAuthorizationView;
class LQVideoEndView;
class LQVideoEndedView;
class LQVideoProtocolView;
class LQVideoStartView;

// What stands between "start a live" and the created room: camera and
// microphone permission, then the requirements view or a start sheet, the
// right to broadcast, an optional share, and the room's creation, whose
// stream settings go to the live screen. The live screen owning this view
// closes when the user gives up. A fresh instance also hosts the end views.
class LQLivePushPrepareView : public ui::View
{
public:
    // "room/create.html" refuses a head picture too small for the room list.
    static constexpr int kFaceTooSmall = -11013;
    static const QString kFaceTooSmallMessage; // "头像尺寸太小,请更换高清头像"
    // Share platforms of the share helper.
    enum SharePlatform {
        QZone = 0,
        WechatMoments = 1,
        Weibo = 2,
        WechatFriends = 3,
        QQFriends = 4
    };
    enum ShareKind { ShareOwnLive = 0, ShareAsViewer = 1 };
    static constexpr QSizeF kShareImageSize { 300, 300 };
    static constexpr qint64 kShareImageBytes = 204800;
    static constexpr qint64 kSheetSlideMs = 350;

    struct Share {
        int platform = 0;
        QString title;
        QString content;
        ui::Image image;
        QString url;
        int from = 0;
        QString roomId;
    };
    // What the preparation reaches in other parts of the app (installed by
    // it): sharing and the account screens it may push. Unset: a share fails
    // (the room is still created), a screen is logged as not there.
    struct Services {
        std::function<void(
            const Share &share, std::function<void()> success, std::function<void()> failure)>
            share;
        std::function<std::shared_ptr<ui::ViewController>()> identityVerification;
        std::function<std::shared_ptr<ui::ViewController>()> profileEditing;
    };
    static void setServices(Services services);
    static Services &services();

    explicit LQLivePushPrepareView(const QRectF &frame = {});
    ~LQLivePushPrepareView() override;

    void permissionCheckWithIsPrivateLive(bool isPrivate);
    void recordDeviceCheckWithIsPrivateLive(bool isPrivate);
    void checkWithIsPrivateLive(bool isPrivate);
    void initAuthorizationView();
    void initStartView();
    void initPrivateLiveStartView();
    void initProtocolView();
    // The code of conduct in place of an open start sheet. Nothing in the
    // client asks for it yet; the demo tour shows it.
    void showCodeOfConduct();
    void socialShareWithPlatform(int platform, unsigned type);
    void shareForPush(const QString &forPush);
    void readyToPushWithIsPrivateLive(bool isPrivate);
    void initPushEndView();
    void initPlayEndView();
    void destory();

    // The share texts of a template: its own with "#nickname#" and "#uid#"
    // filled, or the defaults.
    static QString shareTitle(const QString &templ, const QString &nickname, const QString &uid);
    static QString shareContent(const QString &templ, const QString &nickname, const QString &uid);

    bool isCaptureAuthorized = false;
    bool isMicAuthorized = false;
    QString liveIntroduce;
    QString fid;
    int sharePlatform = 0;
    QString shareTitleText;
    QString shareContentText;
    QString shareUrl;
    ui::Image shareImage;
    std::function<void(std::shared_ptr<LQStreamModel>)> createRoomSuccessed;
    std::function<void(std::shared_ptr<LQStreamModel>)> createPrivateLiveRoomSuccessed;

    std::shared_ptr<LQVideoProtocolView> protocolView;
    std::shared_ptr<LQVideoAuthorizationView> authView;
    std::shared_ptr<LQVideoStartView> startView;
    std::shared_ptr<LQPrivateLiveStartView> privateStartView;
    std::shared_ptr<LQVideoEndView> pushEndView;
    std::shared_ptr<LQVideoEndedView> playEndView;

private:
    LQLiveMainViewController *liveScreen() const;
    void closeLiveScreen();
    void authorized(int auth, int shareKind);
    void roomCreated(const std::shared_ptr<LQStreamModel> &stream, bool isPrivate);
    void pushOnLiveScreen(std::shared_ptr<ui::ViewController> screen, const char *what);
    // Slides a new sheet in from the right while the code of conduct goes left.
    void slideInOverProtocol(const std::shared_ptr<ui::View> &sheet);
    std::weak_ptr<LQLivePushPrepareView> weakSelf();

    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
