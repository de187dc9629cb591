#pragma once

#include "Guard.h"
#include "LQBaseViewController.h"
#include "SearchBarDelegate.h"

#include <array>

namespace ui
{
class Button;
class ImageView;
class Label;
class SearchBar;
} // namespace ui

// "添加耀友": the user's own number, a search for another user's number (the
// found user's space opens), the way to the contacts, and five buttons that
// share the service's invitation.
class AddFriendViewController : public LQBaseViewController, private ui::SearchBarDelegate
{
public:
    struct SharePlatform {
        int index; // the share helper's platform number
        const char *log; // the word of its log line, also written under the button
        const char *image; // the button's picture
    };
    // QQ friends, QQ Zone, WeChat friends, WeChat Moments, Sina Weibo, in the screen's order.
    static constexpr std::array<SharePlatform, 5> kSharePlatforms {
        { { 4, "QQ好友", "addfriend_share_qq" }, { 0, "QQ空间", "addfriend_share_qzone" },
            { 3, "微信好友", "addfriend_share_wechat" }, { 1, "朋友圈", "addfriend_share_circle" },
            { 2, "新浪微博", "addfriend_share_sina" } }
    };
    static constexpr int kShareFrom = 6;

    AddFriendViewController();
    ~AddFriendViewController() override;

    ui::SearchBar &searchBar() const { return *m_searchBar; }
    ui::Label &numberLabel() const { return *m_numberLabel; }
    ui::Button &contactButton() const { return *m_contactButton; }
    ui::Button &shareButton(int i) const { return *m_shareButtons.at(size_t(i)); }

    void contactBtnClick();
    void shareClick(int i);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void initNav();
    void initSearchBar();
    void setupButtons();
    void searchBarSearchButtonClicked(ui::SearchBar &) override;

    std::shared_ptr<ui::Label> m_numberLabel;
    std::shared_ptr<ui::SearchBar> m_searchBar;
    std::shared_ptr<ui::Button> m_contactButton;
    std::shared_ptr<ui::ImageView> m_contactArrow;
    std::shared_ptr<ui::Label> m_shareTitle;
    std::array<std::shared_ptr<ui::Button>, 5> m_shareButtons;
    std::array<std::shared_ptr<ui::Label>, 5> m_shareNames;
    platform::Guard m_guard;
};
