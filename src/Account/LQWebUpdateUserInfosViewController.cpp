/*
 * Hosts one page in a web view under a custom back button, and holds the exit until a request for
 * the user's details has answered. The title and address must be set before viewDidLoad, which
 * builds everything from them once. A tap on back runs popViewController, and both outcomes of its
 * request end in leave.
 */
#include "LQWebUpdateUserInfosViewController.h"

#include "BarButtonItem.h"
#include "Image.h"
#include "LQButton.h"
#include "LQDialogView.h"
#include "LQHttpHelper.h"
#include "LQLoginCacheOperate.h"
#include "LQWebAddress.h"
#include "NavigationController.h"
#include "NavigationItem.h"
#include "WebView.h"

namespace
{

constexpr quint32 kFromServer = 3;

} // namespace

LQWebUpdateUserInfosViewController::~LQWebUpdateUserInfosViewController() = default;

void LQWebUpdateUserInfosViewController::viewDidLoad()
{
    LQBaseViewController::viewDidLoad();
    initView();
}

void LQWebUpdateUserInfosViewController::initView()
{
    setTitle(m_navTitle);
    auto back = std::make_shared<LQButton>(QRectF(0, 0, kBackArrowSide, kBackArrowSide));
    back->setImage(ui::Image::named(kBackArrowImage));
    back->setImageEdgeInsets({ 0, kBackArrowImageInset, 0, 0 });
    back->addTarget(ui::Control::TouchUpInside, [this](ui::Control &) { popViewController(); });
    navigationItem().setLeftBarButtonItem(ui::BarButtonItem::withCustomView(back));

    m_webView = std::make_shared<ui::WebView>();
    view()->addSubview(m_webView);
    // The checked address replaces the one that was set, so webUrlString() returns the checked
    // form from here on.
    m_webUrlString = LQHttpHelper::checkRequestUrl(m_webUrlString);
    // The user's uid and token go only to the service's own hosts.
    m_webView->loadRequest(QUrl(LQWebAddress::addressToLoad(m_webUrlString)));
}

void LQWebUpdateUserInfosViewController::viewDidLayoutSubviews()
{
    m_webView->setFrame(view()->bounds());
}

void LQWebUpdateUserInfosViewController::popViewController()
{
    // The answer may come after the page is gone: with a weak pointer the callbacks neither keep
    // the page alive nor touch it once destroyed.
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    LQLoginCacheOperate::getUserInfosWithType(
        kFromServer,
        [weak](const auto &) {
            if (auto self
                = std::static_pointer_cast<LQWebUpdateUserInfosViewController>(weak.lock()))
                self->leave();
        },
        [weak](const QString &msg) {
            LQDialogView::showDialog(msg);
            if (auto self
                = std::static_pointer_cast<LQWebUpdateUserInfosViewController>(weak.lock()))
                self->leave();
        });
}

// Both pops do nothing when the page has no navigation controller; the dismissal doesn't need one.
void LQWebUpdateUserInfosViewController::leave()
{
    auto *navigation = navigationController();
    switch (m_backType) {
    case BackPop:
        if (navigation)
            navigation->popViewController(true);
        break;
    case BackPopToRoot:
        if (navigation)
            navigation->popToRootViewController(true);
        break;
    case BackDismiss:
        dismissViewController(true);
        break;
    default:
        break;
    }
}
