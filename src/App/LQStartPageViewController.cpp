/*
 * Puts the splash up first, then either runs the automatic login behind it or fades it away over
 * the sign-in buttons. Loading the view drives this: initView adds the splash, and doAutoLogin
 * ends in showLoginView at once or when the login route answers. The routes and the prepared
 * splash are process-wide and shared by successive pages, so start-up has to set them before the
 * first page loads its view. The buttons are made late, on the first call to buttonsView.
 */
#include "LQStartPageViewController.h"

#include "Check.h"
#include "HostWindow.h"
#include "ImageView.h"
#include "LQAlertView.h"
#include "LQCacheDataShare.h"
#include "LQHistoryLoginStore.h"
#include "LQImageViewWebImage.h"
#include "LQLoginViewController.h"
#include "LQMessageRegisterViewController.h"
#include "LQStartPageButtonsView.h"
#include "LQUserDefaultsStore.h"
#include "Log.h"
#include "NavigationController.h"
#include "Screen.h"
#include "ViewAnimation.h"
#include "Window.h"

#include <cmath>
#include <utility>

namespace
{
LQStartPageRoutes &storedRoutes()
{
    static LQStartPageRoutes routes;
    return routes;
}

ui::Image &preparedSplash()
{
    static ui::Image image;
    return image;
}
} // namespace

LQStartPageViewController::LQStartPageViewController() = default;
LQStartPageViewController::~LQStartPageViewController() = default;

// Both casts pass a null pointer through, so a window with no root, another kind of root or
// another page on top gives nullptr.
LQStartPageViewController *LQStartPageViewController::shownIn(const ui::Window &window)
{
    auto *nav = dynamic_cast<ui::NavigationController *>(window.rootViewController());
    return nav ? dynamic_cast<LQStartPageViewController *>(nav->topViewController()) : nullptr;
}

void LQStartPageViewController::setRoutes(LQStartPageRoutes routes)
{
    storedRoutes() = std::move(routes);
}

const LQStartPageRoutes &LQStartPageViewController::routes()
{
    return storedRoutes();
}

void LQStartPageViewController::setSplashImage(const ui::Image &image)
{
    preparedSplash() = image;
}

// Later calls return the same view, so the targets are added once. The handlers capture this page
// unguarded, while the page itself holds the view through m_buttons.
LQStartPageButtonsView *LQStartPageViewController::buttonsView()
{
    if (m_buttons)
        return m_buttons.get();
    m_buttons = std::make_shared<LQStartPageButtonsView>(ui::Screen::main().bounds());
    m_buttons->registerButton()->addTarget(
        ui::Control::TouchUpInside, [this](ui::Control &) { onRegisterButtonAction(); });
    m_buttons->loginButton()->addTarget(
        ui::Control::TouchUpInside, [this](ui::Control &) { onLoginButtonAction(); });
    for (int tag : { LQStartPageButtonsView::TagQQ, LQStartPageButtonsView::TagWeChat,
             LQStartPageButtonsView::TagWeibo })
        m_buttons->socialButton(tag)->addTarget(ui::Control::TouchUpInside,
            [this, tag](ui::Control &) { onThirdLoginButtonAction(tag); });
    return m_buttons.get();
}

void LQStartPageViewController::viewDidLoad()
{
    setNavigationBarHidden(true);
    LQBaseViewController::viewDidLoad();
    // The splash has to be in the view before the login check: showLoginView takes a missing
    // splash to mean there is nothing to fade and shows the buttons directly.
    initView();
    checkServerStatus();
}

void LQStartPageViewController::viewWillAppear(bool animated)
{
    LQBaseViewController::viewWillAppear(animated);
    // Repeated at each appearance, since viewDidLoad does not run again when a pushed page is
    // popped.
    if (ui::NavigationController *nav = navigationController())
        nav->setNavigationBarHidden(true, true);
}

void LQStartPageViewController::initView()
{
    view()->setBackgroundColor(Qt::white);
    const QRectF screen = ui::Screen::main().bounds();
    m_bgImageView = std::make_shared<ui::ImageView>(screen);
    m_bgImageView->setContentMode(ui::ContentMode::ScaleAspectFit);
    m_bgImageView->setBackgroundColor(Qt::white);
    // The prepared splash serves the first page only: a page after a
    // sign-out reads the picture again rather than keeping it all along.
    const ui::Image prepared = std::exchange(preparedSplash(), ui::Image());
    const ui::Image splash = prepared.isNull() ? ui::Image::named(kSplashImage) : prepared;
    // With a stored address the image view keeps ScaleAspectFit, as the picture that arrives may
    // have another shape than the screen.
    const QVariant splashKey = LQUserDefaultsStore::readUserDefaultsWithKey("SplashImageUrl");
    if (Check::isNull(splashKey.toString())) {
        m_bgImageView->setImage(splash);
        // A splash made for the screen fills it to the pixel (see
        // fillsScreen), and the frame copies it one to one.
        if (fillsScreen(splash.size(), screen.size()))
            m_bgImageView->setContentMode(ui::ContentMode::ScaleToFill);
    } else {
        LQImageViewWebImage::setWebImageWithSubURLString(
            *m_bgImageView, splashKey.toString(), splash);
    }
    view()->addSubview(m_bgImageView);
}

// Width and height must each be within 1 point. On a 375 x 667 screen a picture of 374.5 x 667
// fills it, while one of 373 x 667 is 2 points off and stays fitted.
bool LQStartPageViewController::fillsScreen(const QSizeF &picture, const QSizeF &screen)
{
    return std::abs(picture.width() - screen.width()) <= kFillSlack
        && std::abs(picture.height() - screen.height()) <= kFillSlack;
}

void LQStartPageViewController::checkServerStatus()
{
    doAutoLogin();
}

void LQStartPageViewController::doAutoLogin()
{
    const bool autoLogin
        = LQUserDefaultsStore::readUserDefaultsWithKey("AutoLoginMarkBool").toBool();
    const auto verify = autoLogin ? LQHistoryLoginStore::getLastHistoryLoginVerify() : nullptr;
    const auto &loginReady = routes().loginReady;
    // Automatic login needs the flag, a history entry with a uid and a wired route; lacking any of
    // them, the page goes straight to the buttons.
    if (!verify || Check::isNullWithString(verify->uid) || !loginReady) {
        showLoginView();
        return;
    }
    // Must come before loginReady, which takes no credentials and works from the information made
    // current here.
    LQCacheDataShare::shareStore()->setUserVerifyInfo(verify);
    // The answer may come after this page is gone, so the callback holds it weakly. The alert for
    // a code other than 1 does not depend on the page and is shown either way.
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    loginReady([weak](int code, const QString &) {
        auto self = std::static_pointer_cast<LQStartPageViewController>(weak.lock());
        if (code != 1)
            LQAlertView::showAlertWithTitle({}, "无法登录, 请检查网络设置.", "确定", {}, nullptr);
        if (self)
            self->showLoginView();
    });
}

void LQStartPageViewController::showLoginView()
{
    // Also the path of a call made after the fade has ended: the splash has no superview by then,
    // and revealButtons does nothing if the buttons are already in.
    if (!m_bgImageView || !m_bgImageView->superview()) {
        revealButtons();
        return;
    }
    std::weak_ptr<ui::View> splash = m_bgImageView;
    // On the desktop the fade runs from the first frame anyone sees. The
    // buttons are made and join the page under the splash only then: the
    // first frame shows the opaque splash alone. Their pictures are decoded
    // beside it.
    ui::Image::readAhead(LQStartPageButtonsView::pictureNames());
    ui::HostWindow::afterFirstFrame([splash, weak = weak_from_this()] {
        // The buttons go in before the fade starts, so there is something beneath the splash to
        // uncover. The delay is negative: if the first frame was drawn 0.2 s ago it is -0.2, and
        // the 1 s fade has 0.8 s left.
        if (auto self = std::static_pointer_cast<LQStartPageViewController>(weak.lock()))
            self->revealButtons();
        // Timed from that frame's drawing, not from the work that waited for it.
        ui::ViewAnimation::animate(
            kFadeSec, -ui::HostWindow::sinceFirstFrameSec(), 0,
            [splash] {
                if (auto view = splash.lock())
                    view->setAlpha(0);
            },
            [splash](bool) {
                // Removal, not just zero alpha, is what lets a later showLoginView see that the
                // splash is finished.
                if (auto view = splash.lock())
                    view->removeFromSuperview();
            });
    });
}

void LQStartPageViewController::revealButtons()
{
    // This call also creates m_buttons, which the lines below use directly; the early return keeps
    // repeated calls from inserting the view twice.
    if (buttonsView()->superview())
        return;
    // While the splash is still up the buttons must go beneath it, or they would cover it and the
    // fade would not be seen.
    if (m_bgImageView && m_bgImageView->superview() == view().get())
        view()->insertSubviewBelow(m_buttons, m_bgImageView.get());
    else
        view()->addSubview(m_buttons);
}

void LQStartPageViewController::onRegisterButtonAction()
{
    if (ui::NavigationController *nav = navigationController())
        nav->pushViewController(std::make_shared<LQMessageRegisterViewController>(), true);
}

void LQStartPageViewController::onLoginButtonAction()
{
    if (ui::NavigationController *nav = navigationController())
        nav->pushViewController(std::make_shared<LQLoginViewController>(), true);
}

void LQStartPageViewController::onThirdLoginButtonAction(int tag)
{
    // Without a wired route a tap is only logged, so the page also works where no social login is
    // connected.
    if (routes().thirdPartyLogin)
        routes().thirdPartyLogin(*this, tag);
    else
        LQLog(QStringLiteral("--->第三方登录(%1): 尚未接入").arg(tag));
}
