#pragma once

#include "LQBaseViewController.h"

#include <QUrl>

namespace ui
{
class WebView;
}

// The explanation of a board: type 1 the charm board's article ("魅力榜说明"),
// any other the rich levels' ("富豪等级说明"), in a plain web view that
// sends nothing of the user's.
class LQProfileController : public LQBaseViewController
{
public:
    static constexpr qreal kNavigationHeight = 64;

    explicit LQProfileController(int type);
    ~LQProfileController() override;

    int profileType() const { return m_profileType; }
    const QUrl &url() const { return m_url; }
    ui::WebView *webView() const { return m_webView.get(); }

protected:
    void viewDidLoad() override;

private:
    int m_profileType = 0;
    QUrl m_url;
    std::shared_ptr<ui::WebView> m_webView;
};
