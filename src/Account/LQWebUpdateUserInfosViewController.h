#pragma once

#include "LQBaseViewController.h"

#include <QString>

#include <memory>

namespace ui
{
class WebView;
}

// A profile-editing web page of the service. Back refreshes the user's
// details from the server, then leaves as backType says: 0 pop, 1 pop to the
// root, 2 dismiss (any other value stays). A failed refresh shows its
// message and leaves all the same, so the page never traps the user offline.
class LQWebUpdateUserInfosViewController : public LQBaseViewController
{
public:
    LQWebUpdateUserInfosViewController() = default;
    ~LQWebUpdateUserInfosViewController() override;

    QString navTitle() const { return m_navTitle; }
    void setNavTitle(const QString &title) { m_navTitle = title; }
    QString webUrlString() const { return m_webUrlString; }
    void setWebUrlString(const QString &address) { m_webUrlString = address; }
    int backType() const { return m_backType; }
    void setBackType(int type) { m_backType = type; }
    ui::WebView *xWebView() const { return m_webView.get(); }

    // The back button's action.
    void popViewController();

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void initView();
    void leave();

    QString m_navTitle;
    QString m_webUrlString;
    int m_backType = 0;
    std::shared_ptr<ui::WebView> m_webView;
};
