#pragma once

#include "LQBaseViewController.h"
#include "LQWebLinkActions.h"
#include "WebViewDelegate.h"

namespace ui
{
class WebView;
}

// One web page inside the client: the service's activity, help, store and
// banner pages and links tapped in chats. The user's uid and token go with
// the service's own pages, the client's own links (WeChat binding, personal
// space, live room, recharge) act instead of loading when the page showing
// them is the service's (a redirect to one from elsewhere is refused), and the
// page's title becomes the screen's.
//
// Opening one:
//   auto web = std::make_shared<LQWebViewController>();
//   web->setWebUrlString(address);
//   web->setTitle(QStringLiteral("帮助"));      // shown until the page's own
//   navigationController->pushViewController(web, true);
class LQWebViewController : public LQBaseViewController, private ui::WebViewDelegate
{
public:
    static constexpr QSizeF kBackButtonSize { 21, 21 };
    static constexpr QSizeF kCloseButtonSize { 42, 21 };
    static constexpr QSizeF kShareButtonSize { 50, 30 };
    static constexpr qreal kLeftButtonInset = -20;
    static constexpr int kCloseFontSize = 16;

    LQWebViewController();
    ~LQWebViewController() override;

    QString webUrlString() const { return m_webUrlString; }
    void setWebUrlString(const QString &address) { m_webUrlString = address; }
    bool shouldShowShareBtn() const { return m_shouldShowShareBtn; }
    void setShouldShowShareBtn(bool show) { m_shouldShowShareBtn = show; }
    // The opener's number for the share statistics.
    int from() const { return m_from; }
    void setFrom(int from) { m_from = from; }
    ui::WebView *xWebView() const { return m_webView.get(); }

    // Process-wide: what the WeChat-binding link and the share button do.
    static void setLinkActions(LQWebLinkActions actions);
    static const LQWebLinkActions &linkActions();

    void enableNavigationLeftBtns();
    void navLeftBackBtnClick();
    void navLeftCancelBtnClick();
    void configWebView();
    void onClickShareBtn();
    void doWechatLogin();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    bool webViewShouldStartLoad(
        ui::WebView &webView, const QUrl &url, ui::WebNavigationType type) override;
    void webViewDidFinishLoad(ui::WebView &webView) override;
    void addShareButton();
    void wechatBindingEnded(bool bound, const QString &failureMessage);

    QString m_webUrlString;
    bool m_shouldShowShareBtn = false;
    int m_from = 0;
    std::shared_ptr<ui::WebView> m_webView;
};
