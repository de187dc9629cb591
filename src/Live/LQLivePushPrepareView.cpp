/*
 * Takes a broadcaster from the device permissions to a created room. The camera and microphone
 * answers lead to the authorization sheet or to an ordinary or private start sheet; the ordinary
 * one goes through the account check and an optional share before the room is asked for, the
 * private one asks at once. A created room is handed to the owner's callback, after which the view
 * takes itself down. Answers arrive late, so callbacks test the shared m_alive flag or a weak
 * pointer before they touch the view.
 */
#include "LQLivePushPrepareView.h"

#include "CaptureAuthorization.h"
#include "LQAlertView.h"
#include "LQCacheDataShare.h"
#include "LQDataStatisticsManager.h"
#include "LQDialogView.h"
#include "LQImageAddress.h"
#include "LQImageCompress.h"
#include "LQLiveHelper.h"
#include "LQLiveHttpHelper.h"
#include "LQLiveMainViewController.h"
#include "LQLoadingView.h"
#include "LQPrivateLiveStartView.h"
#include "LQServerUrls.h"
#include "LQSettingHttpRequest.h"
#include "LQShareTipsModel.h"
#include "LQTextField.h"
#include "LQUserDefaultsStore.h"
#include "LQUserInfosModel.h"
#include "LQVideoAuthorizationView.h"
#include "LQVideoEndView.h"
#include "LQVideoEndedView.h"
#include "LQVideoProtocolView.h"
#include "LQVideoStartView.h"
#include "LQWebViewController.h"
#include "Label.h"
#include "Log.h"
#include "NavigationController.h"
#include "Screen.h"
#include "Settings.h"
#include "TextInput.h"
#include "ViewAnimation.h"
#include "WebImageManager.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

const QString LQLivePushPrepareView::kFaceTooSmallMessage
    = QStringLiteral("头像尺寸太小,请更换高清头像");

namespace
{

using media::CaptureAuthorization;

const char *const kShareFallbackImage = "LQShareImage";
const char *const kPhoneBindingPage = "withdraw/phone/readybind.html";
constexpr int kShareFromLive = 3;

// A blocking post to one's own thread never returns, so work already on the
// main thread runs in place.
void performOnMainWaiting(const std::function<void()> &work)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        work();
        return;
    }
    // The calling thread sleeps until the main thread has run the work, so the work may refer to
    // the caller's locals. It must not be called while the main thread waits for the caller.
    QMetaObject::invokeMethod(app, work, Qt::BlockingQueuedConnection);
}

void performOnMain(std::function<void()> work)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        // Not waiting: the caller's turn ends first.
        platform::RunLoop::main().post(std::move(work)).detach();
        return;
    }
    QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
}

QString serverAddress(const QString &key)
{
    // Trailing slashes go so that a path starting with one can be appended; a base ending in two
    // loses both, and an empty setting stays empty.
    QString base = platform::Settings::shared().value(key);
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

QString fillTemplate(QString text, const QString &nickname, const QString &uid)
{
    return text.replace(QStringLiteral("#nickname#"), nickname)
        .replace(QStringLiteral("#uid#"), uid);
}

std::shared_ptr<LQShareTipsModel> tips(const LQModelPtr &model)
{
    // A missing model or one of another class gives null, which field() turns into an empty
    // string; the title, content and link then fall back to their built-in forms.
    return std::dynamic_pointer_cast<LQShareTipsModel>(model);
}

QString field(const std::shared_ptr<LQShareTipsModel> &model, QString LQShareTipsModel::*member)
{
    return model ? (*model).*member : QString();
}

ui::Image reducedShareImage(const ui::Image &picture)
{
    // A null picture, such as a face that is not on disk, is replaced by the bundled one. If that
    // is missing too, the null image is returned uncompressed.
    const ui::Image image
        = picture.isNull() ? ui::Image::named(QString::fromLatin1(kShareFallbackImage)) : picture;
    if (image.isNull())
        return image;
    return LQImageCompress::compressImage(
        image, LQLivePushPrepareView::kShareImageSize, LQLivePushPrepareView::kShareImageBytes);
}

LQLivePushPrepareView::Services &serviceTable()
{
    // Built on first use, so it is ready whatever the order of static initialisation, and shared
    // by all preparation views.
    static LQLivePushPrepareView::Services table;
    return table;
}

} // namespace

void LQLivePushPrepareView::setServices(Services services)
{
    serviceTable() = std::move(services);
}

LQLivePushPrepareView::Services &LQLivePushPrepareView::services()
{
    return serviceTable();
}

LQLivePushPrepareView::LQLivePushPrepareView(const QRectF &frame)
    : ui::View(frame)
{
    setBackgroundColor(Qt::transparent);
}

LQLivePushPrepareView::~LQLivePushPrepareView()
{
    *m_alive = false;
}

std::weak_ptr<LQLivePushPrepareView> LQLivePushPrepareView::weakSelf()
{
    // The view must already be held by a shared_ptr, so this cannot be used from the constructor.
    return std::static_pointer_cast<LQLivePushPrepareView>(shared_from_this());
}

LQLiveMainViewController *LQLivePushPrepareView::liveScreen() const
{
    // Null while the view is not on a live screen; the callers check for that.
    return owningController<LQLiveMainViewController>();
}

void LQLivePushPrepareView::closeLiveScreen()
{
    if (LQLiveMainViewController *screen = liveScreen())
        screen->closeVCDirectlyAndCleanPrepareView();
}

// Permissions ----------------------------------------------------------------

void LQLivePushPrepareView::permissionCheckWithIsPrivateLive(bool isPrivate)
{
    // The answers may come on another thread and after this view is gone.
    const auto alive = m_alive;
    auto *self = this;
    // The camera is settled first and the microphone second. A restricted or denied camera still
    // goes on to the microphone, so that the authorization sheet can show the state of both.
    switch (CaptureAuthorization::authorizationStatus(CaptureAuthorization::Device::Camera)) {
    case CaptureAuthorization::Restricted:
        LQLog(QStringLiteral("Restricted"));
        isCaptureAuthorized = false;
        recordDeviceCheckWithIsPrivateLive(isPrivate);
        break;
    case CaptureAuthorization::Denied:
        LQLog(QStringLiteral("Denied"));
        isCaptureAuthorized = false;
        recordDeviceCheckWithIsPrivateLive(isPrivate);
        break;
    case CaptureAuthorization::Authorized:
        LQLog(QStringLiteral("Authorized"));
        isCaptureAuthorized = true;
        recordDeviceCheckWithIsPrivateLive(isPrivate);
        break;
    case CaptureAuthorization::NotDetermined:
        CaptureAuthorization::requestAccess(
            CaptureAuthorization::Device::Camera, [alive, self, isPrivate](bool granted) {
                if (!*alive)
                    return;
                self->isCaptureAuthorized = granted;
                if (granted) {
                    LQLog(QStringLiteral("Granted access to video"));
                    self->recordDeviceCheckWithIsPrivateLive(isPrivate);
                } else {
                    LQLog(QStringLiteral("Not granted access to video"));
                    // A camera refused just now ends the questions: the microphone is not asked
                    // for and its flag keeps the value it had. The authorization sheet follows,
                    // since one missing device is enough for it.
                    self->checkWithIsPrivateLive(isPrivate);
                }
            });
        break;
    default:
        LQLog(QStringLiteral("Unknown authorization status"));
        isCaptureAuthorized = false;
        checkWithIsPrivateLive(isPrivate);
        break;
    }
}

void LQLivePushPrepareView::recordDeviceCheckWithIsPrivateLive(bool isPrivate)
{
    const auto alive = m_alive;
    auto *self = this;
    CaptureAuthorization::requestRecordPermission([alive, self, isPrivate](bool granted) {
        if (!*alive)
            return;
        // This is the last answer awaited, so the check that follows sees both flags settled.
        self->isMicAuthorized = granted;
        self->checkWithIsPrivateLive(isPrivate);
    });
}

void LQLivePushPrepareView::checkWithIsPrivateLive(bool isPrivate)
{
    const bool ready = isCaptureAuthorized && isMicAuthorized;
    const std::weak_ptr<LQLivePushPrepareView> weak = weakSelf();
    // Sheets are built on the main thread, wherever the answer came from. The task may run after
    // the view is gone, so it carries a weak pointer, and locking it keeps the view alive while
    // the sheet is built.
    performOnMain([weak, ready, isPrivate] {
        const auto self = weak.lock();
        if (!self)
            return;
        if (!ready)
            self->initAuthorizationView();
        else if (isPrivate)
            self->initPrivateLiveStartView();
        else
            self->initStartView();
    });
}

// Sheets ---------------------------------------------------------------------

void LQLivePushPrepareView::initAuthorizationView()
{
    authView = std::make_shared<LQVideoAuthorizationView>(ui::Screen::main().bounds());
    addSubview(authView);
    // A verified phone is not asked for before a broadcast.
    authView->updateViewWithMic(isMicAuthorized, isCaptureAuthorized, true);
    const auto alive = m_alive;
    // The sheet's other buttons do nothing here; closing it gives up the whole broadcast.
    authView->clickBlock = [alive, this](int tag) {
        if (*alive && tag == LQVideoAuthorizationView::Close)
            closeLiveScreen();
    };
}

// Needs protocolView to be set, as both callers check. On a screen 375 wide the sheet moves from x
// 375 to 0 while the protocol page moves from 0 to -375.
void LQLivePushPrepareView::slideInOverProtocol(const std::shared_ptr<ui::View> &sheet)
{
    const qreal width = ui::Screen::main().bounds().width();
    QRectF from = sheet->frame();
    from.moveLeft(width);
    sheet->setFrame(from);
    addSubview(sheet);
    // The copy keeps the page alive until the slide ends, even if the member is reset or replaced
    // meanwhile.
    const auto leaving = protocolView;
    const auto alive = m_alive;
    ui::ViewAnimation::animate(
        kSheetSlideMs / 1000.0,
        [sheet, leaving, width] {
            QRectF out = leaving->frame();
            out.moveLeft(-width);
            leaving->setFrame(out);
            QRectF in = sheet->frame();
            in.moveLeft(0);
            sheet->setFrame(in);
        },
        [alive, leaving, this](bool) {
            leaving->removeFromSuperview();
            // A protocol page opened during the slide is another object and must stay in the
            // member.
            if (*alive && protocolView == leaving)
                protocolView.reset();
        });
}

void LQLivePushPrepareView::initStartView()
{
    // The helper's type is consulted only when coming from the protocol page. A check that ends
    // without that page has already chosen between the sheets by isPrivate.
    if (protocolView && LQLiveHelper::getInstance().type == 1) {
        initPrivateLiveStartView();
        return;
    }
    startView = std::make_shared<LQVideoStartView>(ui::Screen::main().bounds());
    if (protocolView)
        slideInOverProtocol(startView);
    else
        addSubview(startView);
    // Siblings added to the screen after this view would otherwise cover the sheet.
    if (ui::View *parent = superview())
        parent->bringSubviewToFront(this);
    const auto alive = m_alive;
    startView->clickBlock = [alive, this](int tag, int shareKind, const QString &introduce) {
        if (!*alive)
            return;
        // Stored before the tag is looked at, because the room is created much later, after the
        // account check and perhaps a share. A null text becomes an empty one.
        liveIntroduce = introduce.isNull() ? QStringLiteral("") : introduce;
        if (tag == LQVideoStartView::kCloseTag) {
            closeLiveScreen();
            return;
        }
        if (tag != LQVideoStartView::kStartTag)
            return;
        LQLoadingView::showProgressViewWithMessage({});
        LQSettingHttpRequest::checkAuthWithSuccess(
            [alive, this, shareKind](int auth) {
                // The progress view is not part of this view, so it is dismissed before the alive
                // test; otherwise it would stay up when the view is gone.
                LQLoadingView::dismissProgressView();
                if (*alive)
                    authorized(auth, shareKind);
            },
            [](const QString &msg, int) {
                LQLoadingView::dismissProgressView();
                LQDialogView::showDialog(msg);
            });
    };
}

// Only 0 lets the broadcast go on. 1 and 2 open a page and stop here, so the person has to press
// start again afterwards; other codes stop silently. With auth 0, shareKind 0 creates the room at
// once, while 2 shares to WechatFriends first and the room follows from shareForPush().
void LQLivePushPrepareView::authorized(int auth, int shareKind)
{
    switch (auth) {
    case 0:
        break;
    case 1:
        pushOnLiveScreen(
            services().identityVerification ? services().identityVerification() : nullptr,
            "identity verification");
        return;
    case 2: {
        auto page = std::make_shared<LQWebViewController>();
        page->setWebUrlString(LQServerUrls::api(QString::fromLatin1(kPhoneBindingPage)));
        pushOnLiveScreen(page, "phone binding");
        return;
    }
    default:
        return;
    }
    switch (shareKind) {
    case 0:
        readyToPushWithIsPrivateLive(false);
        break;
    case 1:
        socialShareWithPlatform(QQFriends, ShareOwnLive);
        break;
    case 2:
        socialShareWithPlatform(WechatFriends, ShareOwnLive);
        break;
    case 3:
        socialShareWithPlatform(WechatMoments, ShareOwnLive);
        break;
    case 4:
        socialShareWithPlatform(Weibo, ShareOwnLive);
        break;
    default:
        break;
    }
}

void LQLivePushPrepareView::pushOnLiveScreen(
    std::shared_ptr<ui::ViewController> screen, const char *what)
{
    LQLiveMainViewController *live = liveScreen();
    ui::NavigationController *nav = live ? live->navigationController() : nullptr;
    // A page whose service is not set arrives as null; it is logged and the sheet stays as it was.
    if (!screen || !nav) {
        LQLog(QStringLiteral("--->尚未接入: %1").arg(QLatin1String(what)));
        return;
    }
    nav->pushViewController(std::move(screen), true);
}

void LQLivePushPrepareView::initPrivateLiveStartView()
{
    privateStartView = std::make_shared<LQPrivateLiveStartView>(ui::Screen::main().bounds());
    if (protocolView)
        slideInOverProtocol(privateStartView);
    else
        addSubview(privateStartView);
    if (ui::View *parent = superview())
        parent->bringSubviewToFront(this);
    privateStartView->liveTitleLabel().setText(LQLiveHelper::getInstance().title);
    const auto alive = m_alive;
    // The private start goes straight to room creation, without the account check or the share of
    // the ordinary sheet.
    privateStartView->startPrivateLiveBlock = [alive, this] {
        if (*alive)
            readyToPushWithIsPrivateLive(true);
    };
    privateStartView->closeBlock = [alive, this] {
        if (*alive)
            closeLiveScreen();
    };
}

void LQLivePushPrepareView::initProtocolView()
{
    protocolView = std::make_shared<LQVideoProtocolView>(ui::Screen::main().bounds());
    addSubview(protocolView);
    const auto alive = m_alive;
    protocolView->clickBlock = [alive, this](int tag) {
        if (!*alive)
            return;
        if (tag == LQVideoProtocolView::kCloseTag)
            closeLiveScreen();
        else if (tag == LQVideoProtocolView::kAgreeTag)
            performOnMainWaiting([this] { initStartView(); });
    };
}

void LQLivePushPrepareView::showCodeOfConduct()
{
    // It comes before the sheet: the sheet, its keyboard and its focus timer go first.
    if (startView) {
        ui::TextInput::endEditing(*startView, true);
        startView->removeFromSuperview();
        startView.reset();
    }
    initProtocolView();
}

// Sharing --------------------------------------------------------------------

QString LQLivePushPrepareView::shareTitle(
    const QString &templ, const QString &nickname, const QString &uid)
{
    // Without a template, nickname Ann and uid 7 give "Ann(耀号:7)". Both values go into one arg()
    // call, so a nickname containing "%2" is not filled in a second time.
    if (templ.isEmpty())
        return QStringLiteral("%1(耀号:%2)").arg(nickname, uid);
    return fillTemplate(templ, nickname, uid);
}

QString LQLivePushPrepareView::shareContent(
    const QString &templ, const QString &nickname, const QString &uid)
{
    if (templ.isEmpty())
        return QStringLiteral("快来! %1 正在%2直播呢,来一起嗨!")
            .arg(nickname, QStringLiteral("耀耀"));
    return fillTemplate(templ, nickname, uid);
}

void LQLivePushPrepareView::socialShareWithPlatform(int platform, unsigned type)
{
    // Kept in members because shareForPush() reads them later, in the viewer's case only after a
    // picture has loaded.
    sharePlatform = platform;
    const auto user = LQCacheDataShare::shareStore()->userDetailInfo();
    const auto pusher = tips(LQCacheDataShare::shareStore()->pusherShareTipsModel());
    const auto audience = tips(LQCacheDataShare::shareStore()->audienceShareTipsModel());
    if (type == ShareOwnLive) {
        shareTitleText
            = shareTitle(field(pusher, &LQShareTipsModel::title), user->nickname, user->uid);
        shareContentText
            = shareContent(field(pusher, &LQShareTipsModel::content), user->nickname, user->uid);
        // Viewers follow the link, so it is always the viewers' one.
        const QString href = field(audience, &LQShareTipsModel::href);
        // A link template has its "#uid#" replaced, on a copy since href is const. Without one the
        // link is the server's base followed by /share/live/ and the uid.
        shareUrl = href.isEmpty() ? QStringLiteral("%1/share/live/%2")
                                        .arg(serverAddress(QStringLiteral("api-base")), user->uid)
                                  : QString(href).replace(QStringLiteral("#uid#"), user->uid);
        // Only what the loader keeps on disk: no network load before a broadcast.
        const QUrl face = LQImageAddress::urlWithSubURLString(user->face);
        // Stays null when the address is invalid or the face is not on disk; reducedShareImage()
        // then supplies the bundled picture.
        ui::Image cached;
        if (face.isValid())
            cached = ui::WebImageManager::shared().imageCache().imageFromDisk(
                ui::WebImageManager::cacheKey(face));
        shareImage = reducedShareImage(cached);
        // "1" tells shareForPush() to go on and create the room afterwards.
        performOnMainWaiting([this] { shareForPush(QStringLiteral("1")); });
        return;
    }
    if (type != ShareAsViewer)
        return;
    shareTitleText
        = shareTitle(field(audience, &LQShareTipsModel::title), user->nickname, user->uid);
    shareContentText
        = shareContent(field(audience, &LQShareTipsModel::content), user->nickname, user->uid);
    const QUrl face = LQImageAddress::urlWithSubURLString(user->face);
    const auto alive = m_alive;
    ui::WebImageManager::shared().loadImage(face, 0,
        [alive, this](const ui::Image &picture, const QString &, ui::ImageCacheType, const QUrl &) {
            if (!*alive)
                return;
            shareImage = reducedShareImage(picture);
            // "0" means a share alone: no room is created when it ends. The wait keeps this
            // callback from returning before the share has been handed over.
            performOnMainWaiting([this] { shareForPush(QStringLiteral("0")); });
        });
}

void LQLivePushPrepareView::shareForPush(const QString &forPush)
{
    Share share;
    share.platform = sharePlatform;
    share.title = shareTitleText;
    share.content = shareContentText;
    share.image = shareImage;
    share.url = shareUrl;
    share.from = kShareFromLive;
    share.roomId = LQCacheDataShare::shareStore()->userDetailInfo()->uid;
    const bool goOn = forPush == QLatin1String("1");
    const auto alive = m_alive;
    // Whatever the share's outcome, the live is created.
    const auto next = [alive, this, goOn] {
        if (*alive && goOn)
            readyToPushWithIsPrivateLive(false);
    };
    if (!services().share) {
        LQLog(QStringLiteral("--->尚未接入: social share"));
        next();
        return;
    }
    services().share(share, next, next);
}

// Room creation --------------------------------------------------------------

void LQLivePushPrepareView::readyToPushWithIsPrivateLive(bool isPrivate)
{
    const auto alive = m_alive;
    if (!isPrivate) {
        // An unset city code reads as an empty string and is sent that way.
        const QString city
            = LQUserDefaultsStore::readUserDefaultsWithKey(QStringLiteral("LocationCityCode"))
                  .toString();
        LQLiveHttpHelper::createRoomWithCityCode(
            city, liveIntroduce.isNull() ? QStringLiteral("") : liveIntroduce,
            [alive, this](const std::shared_ptr<LQStreamModel> &stream) {
                if (*alive)
                    roomCreated(stream, false);
            },
            [alive, this](const QString &msg, int code, const QVariantMap &) {
                // The failure is counted and reported even if the view is gone; only the alert's
                // buttons need the view.
                LQDataStatisticsManager::startPushLiveWithSuccess(false, code);
                if (code != kFaceTooSmall) {
                    LQDialogView::showDialog(msg);
                    return;
                }
                LQAlertView::showAlertWithTitle({}, kFaceTooSmallMessage, QStringLiteral("取消"),
                    QVariantList { QStringLiteral("去更换") }, [alive, this](int index) {
                        if (!*alive)
                            return;
                        // Index 0 is the cancel button and 1 the first of the listed ones.
                        // Cancelling closes the screen, while changing the picture pushes the
                        // editing page and leaves the sheet in place for another try.
                        if (index == 0)
                            closeLiveScreen();
                        else if (index == 1)
                            pushOnLiveScreen(
                                services().profileEditing ? services().profileEditing() : nullptr,
                                "profile editing");
                    });
            });
        return;
    }
    // A private live belongs to a fid, so without one no request is sent and the sheet stays up.
    if (fid.isEmpty())
        return;
    // The text is read from the sheet at this moment, not from liveIntroduce, which the ordinary
    // sheet fills.
    const QString introduce
        = privateStartView ? privateStartView->liveContentTextField().text() : QString();
    LQLiveHttpHelper::createPrivateLiveWithFid(
        fid, introduce.isNull() ? QStringLiteral("") : introduce,
        [alive, this](const std::shared_ptr<LQStreamModel> &stream) {
            if (*alive)
                roomCreated(stream, true);
        },
        [](const QString &msg, int code, const QVariantMap &) {
            // The sheet is left standing, so the person can press start again.
            LQDialogView::showDialog(msg);
            LQDataStatisticsManager::startPushLiveWithSuccess(false, code);
        });
}

void LQLivePushPrepareView::roomCreated(
    const std::shared_ptr<LQStreamModel> &stream, bool isPrivate)
{
    // destory() takes this view off the screen, which then owns it no more.
    LQLiveMainViewController *screen = liveScreen();
    // The callback or the removal may drop the last owner of this view, and members are still used
    // after both.
    const auto keep = shared_from_this();
    const auto &created = isPrivate ? createPrivateLiveRoomSuccessed : createRoomSuccessed;
    // The owner hears of the room while the view is still on the screen; the view goes next, and
    // the close button is asked for last, through the pointer taken above.
    if (created)
        created(stream);
    destory();
    if (screen)
        screen->initCloseBtn();
}

// End views and teardown ----------------------------------------------------

void LQLivePushPrepareView::initPushEndView()
{
    // It lies inside this view, so it shows only while this view is on the screen, and destory()
    // removes it.
    pushEndView = std::make_shared<LQVideoEndView>(ui::Screen::main().bounds());
    addSubview(pushEndView);
}

void LQLivePushPrepareView::initPlayEndView()
{
    playEndView = std::make_shared<LQVideoEndedView>(ui::Screen::main().bounds());
    addSubview(playEndView);
}

void LQLivePushPrepareView::destory()
{
    // Leaving the superview may release the last outside reference, and the resets below still
    // need the object.
    const auto keep = shared_from_this();
    // Each removal shortens the list, so the last one is taken until none is left, rather than
    // walking a list that changes.
    while (!subviews().empty())
        subviews().back()->removeFromSuperview();
    removeFromSuperview();
    // Dropping the sheets also drops their callbacks, which hold a plain pointer to this view. The
    // end views go as well, so one that is wanted afterwards has to be made anew.
    protocolView.reset();
    startView.reset();
    privateStartView.reset();
    authView.reset();
    pushEndView.reset();
    playEndView.reset();
}
