#pragma once

#include "LQBaseViewController.h"

class YaoYouGroupTableView;

// The older friends screen "耀友": the friend groups on their own under a
// navigation bar whose search button opens the local search. The list reads
// isPushedToOtherVC so that one gesture opens one remark editor.
class LQYaoYouMainViewController : public LQBaseViewController
{
public:
    LQYaoYouMainViewController();
    ~LQYaoYouMainViewController() override;

    bool isPushedToOtherVC = false;

    void searchBtnClick();
    YaoYouGroupTableView &yaoYouGroupTableView() const { return *m_yaoYouGroupTableView; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void initNav();
    void initTableView();

    std::shared_ptr<YaoYouGroupTableView> m_yaoYouGroupTableView;
};
