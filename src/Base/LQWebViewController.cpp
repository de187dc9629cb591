/*
 * Shows a web page with back, close and optional share buttons, and turns certain link addresses
 * into client actions. Loading the view creates the web view, makes this screen its delegate and
 * requests the address, so the address and the share flag must be set before that. Each navigation
 * then passes through webViewShouldStartLoad, which lets it load, refuses it or acts on it. WeChat
 * binding and sharing go through a process-wide set of actions shared by all screens of this type.
 */
#include "LQWebViewController.h"

#include "BarButtonItem.h"
#include "Font.h"
#include "Image.h"
#include "LQButton.h"
#include "LQDialogView.h"
#include "LQHttpHelper.h"
#include "LQLoadingView.h"
#include "LQLoginCacheOperate.h"
#include "LQRouter.h"
#include "LQWebAddress.h"
#include "Label.h"
#include "Log.h"
#include "NavigationController.h"
#include "WebView.h"

#include <algorithm>

namespace
{

const QString kBackImage = QStringLiteral("common_navigation_back_white");
const QString kShareImage = QStringLiteral("icon_share");
const QString kCloseTitle = QStringLiteral("关闭");
// Pages whose purchases change the user's balances.
const QString kStoreMark = QStringLiteral("store");

LQWebLinkActions &actions()
{
    static LQWebLinkActions shared;
    return shared;
}

std::shared_ptr<LQButton> barButton(QSizeF size, std::function<void()> tapped)
{
    auto button = std::make_shared<LQButton>(QRectF(QPointF(), size));
    button->addTarget(
        ui::Control::TouchUpInside, [tapped = std::move(tapped)](ui::Control &) { tapped(); });
    return button;
}

} // namespace

LQWebViewController::LQWebViewController() = default;

LQWebViewController::~LQWebViewController()
{
    // The web view is shared and may outlive this screen, so its raw pointer back here is cleared.
    if (m_webView)
        m_webView->setDelegate(nullptr);
}

void LQWebViewController::setLinkActions(LQWebLinkActions linkActions)
{
    actions() = std::move(linkActions);
}

const LQWebLinkActions &LQWebViewController::linkActions()
{
    return actions();
}

void LQWebViewController::viewDidLoad()
{
    LQBaseViewController::viewDidLoad();
    m_webView = std::make_shared<ui::WebView>(view()->bounds());
    m_webView->setCredentialHosts(
        [](const QUrl &url) { return LQHttpHelper::isServiceUrl(url.toString()); });
    m_webView->setAutoresizingMask(ui::View::FlexibleWidth | ui::View::FlexibleHeight);
    // The delegate must be in place before configWebView starts the load, or the first navigation
    // would not be checked.
    m_webView->setDelegate(this);
    view()->addSubview(m_webView);
    enableNavigationLeftBtns();
    if (m_shouldShowShareBtn)
        addShareButton();
    configWebView();
}

void LQWebViewController::viewWillAppear(bool animated)
{
    // The reload below needs a title, from the opener or from a finished page, and waits for no
    // load to be under way, so a running one is not restarted.
    LQBaseViewController::viewWillAppear(animated);
    // Back from a screen a link opened: the page may show what changed there.
    if (!title().isEmpty() && !m_webView->isLoading())
        m_webView->reload();
}

void LQWebViewController::enableNavigationLeftBtns()
{
    auto back = barButton(kBackButtonSize, [this] { navLeftBackBtnClick(); });
    back->setImage(ui::Image::named(kBackImage));
    back->setImageEdgeInsets({ 0, kLeftButtonInset, 0, 0 });

    auto close = barButton(kCloseButtonSize, [this] { navLeftCancelBtnClick(); });
    close->setTitle(kCloseTitle);
    close->titleLabel()->setFont(ui::Font::system(kCloseFontSize));
    close->setTitleEdgeInsets({ 0, kLeftButtonInset, 0, 0 });

    navigationItem().setLeftBarButtonItems(
        { ui::BarButtonItem::withCustomView(back), ui::BarButtonItem::withCustomView(close) });
}

void LQWebViewController::addShareButton()
{
    auto share = barButton(kShareButtonSize, [this] { onClickShareBtn(); });
    share->setImage(ui::Image::named(kShareImage));
    addRightNavigationButtonWithArray({ share });
}

void LQWebViewController::navLeftBackBtnClick()
{
    // Back walks the page history first; with none left it does the same as the close button.
    if (m_webView && m_webView->canGoBack())
        m_webView->goBack();
    else
        navLeftCancelBtnClick();
}

void LQWebViewController::navLeftCancelBtnClick()
{
    // The mark may stand anywhere in the address. The address tested is the one the screen was
    // opened with, not the page reached since.
    if (m_webUrlString.contains(kStoreMark))
        LQLoginCacheOperate::refreshUserInfos();
    if (ui::NavigationController *nav = navigationController())
        nav->popViewController(true);
}

void LQWebViewController::configWebView()
{
    // The checked address is stored, while the one with uid and token goes to the web view alone;
    // the share action therefore gets an address without the added items.
    m_webUrlString = LQHttpHelper::checkRequestUrl(m_webUrlString);
    m_webView->loadRequest(QUrl(LQWebAddress::addressToLoad(m_webUrlString)));
}

bool LQWebViewController::webViewShouldStartLoad(
    ui::WebView &webView, const QUrl &url, ui::WebNavigationType type)
{
    using Kind = LQWebAddress::SpecialLink::Kind;
    // Ordinary addresses leave at once; the origin checks below concern client links only.
    const LQWebAddress::SpecialLink link = LQWebAddress::specialLink(url.toString());
    if (link.kind == Kind::None)
        return true;
    const auto isService
        = [](const QUrl &page) { return LQHttpHelper::isServiceUrl(page.toString()); };
    // A redirect is the doing of the pages it came through (and of the page
    // shown, where a link led to them): from anywhere else it is refused.
    if (type == ui::WebNavigationType::Redirect) {
        // One foreign page anywhere in the chain is enough to refuse: service, other site, service
        // is still refused. With a clean chain the page on show must be the service's too, unless
        // nothing has been shown yet.
        const std::vector<QUrl> &from = webView.redirectedFrom();
        const auto foreign = std::find_if_not(from.begin(), from.end(), isService);
        if (foreign != from.end() || (!webView.url().isEmpty() && !isService(webView.url()))) {
            // Logs the first foreign host in the chain, or else the host of the page on show.
            LQLog(QStringLiteral("--->非本站网页转向的客户端链接, 拒绝: ")
                + (foreign != from.end() ? foreign->host() : webView.url().host()));
            return false;
        }
    }
    // Only the service's own pages may drive the client; elsewhere such an
    // address is an ordinary link.
    const QUrl page = webView.url().isEmpty() ? url : webView.url();
    // Before any page is shown, the requested address itself is judged in place of the page.
    if (!isService(page)) {
        LQLog(QStringLiteral("--->非本站网页的客户端链接, 不执行: ") + page.host());
        return true;
    }
    switch (link.kind) {
    case Kind::LockWx:
        doWechatLogin();
        break;
    case Kind::Zone:
        // A path such as "/a_123_zone" gives the id 123; "/a_b_123_zone" has one piece too many
        // and gives an empty id, so nothing opens and nothing loads.
        if (!link.id.isEmpty())
            LQRouter::openZone(link.id);
        break;
    case Kind::Room:
        if (!link.id.isEmpty())
            LQRouter::openLiveRoom({ .roomId = link.id });
        break;
    case Kind::Recharge:
        LQRouter::openRecharge();
        break;
    case Kind::None:
        break;
    }
    // The link has been dealt with here, so the web view must not load it as a page.
    return false;
}

void LQWebViewController::webViewDidFinishLoad(ui::WebView &webView)
{
    // Replaces the title the opener gave, and lets viewWillAppear reload from now on if the page's
    // title is not empty.
    setTitle(webView.evaluateScript(QStringLiteral("document.title")));
}

void LQWebViewController::onClickShareBtn()
{
    if (!actions().share) {
        LQLog(QStringLiteral("--->尚未接入: share"));
        return;
    }
    actions().share(*this, title(), m_webUrlString, m_from);
}

void LQWebViewController::doWechatLogin()
{
    if (!actions().bindWechat) {
        LQLog(QStringLiteral("--->尚未接入: WeChat binding"));
        return;
    }
    LQLoadingView::showProgressViewWithContentMessage({}, view().get());
    // The answer may come after the screen is gone, and is then dropped. The locked pointer also
    // keeps the screen alive while wechatBindingEnded pops it.
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    actions().bindWechat(*this, [weak](bool bound, const QString &failureMessage) {
        if (auto self = std::static_pointer_cast<LQWebViewController>(weak.lock()))
            self->wechatBindingEnded(bound, failureMessage);
    });
}

void LQWebViewController::wechatBindingEnded(bool bound, const QString &failureMessage)
{
    // Taken down first, for success and failure alike, from the same view doWechatLogin put it on.
    LQLoadingView::dismissProgressViewWithView(view().get());
    if (!bound) {
        LQDialogView::showDialog(
            failureMessage.isEmpty() ? QStringLiteral("微信绑定错误") : failureMessage);
        return;
    }
    LQDialogView::showDialog(QStringLiteral("微信绑定成功"));
    // Only a successful binding leaves the screen; after a failure the page stays for another try.
    if (ui::NavigationController *nav = navigationController())
        nav->popViewController(true);
}
