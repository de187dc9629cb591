#pragma once

#include "LQMainViewController.h"

class LQYaoXinTableView;

// The older message centre: the conversation list (the same list as the
// messages tab's first page) as a screen of its own, titled "耀信", whose
// right button opens the older friends screen. Nothing in the client opens it.
class LQYaoXinMainViewController : public LQMainViewController
{
public:
    static constexpr qreal kNavigationHeight = 64;
    static constexpr qreal kFriendsButtonSize[2] = { 40, 30 };

    LQYaoXinTableView *yaoXinTableView() const { return m_yaoXinTableView.get(); }

    void yaoYouBtnClick();
    // The local search; no control of the screen calls it.
    void searchBtnClick();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void initNav();
    void initTableView();

    std::shared_ptr<LQYaoXinTableView> m_yaoXinTableView;
};
