#pragma once

#include "LQMainViewController.h"

namespace ui
{
class Button;
class ImageView;
class ScrollView;
} // namespace ui
class LQTitleView;
class LQYaoGroupTableView;
class LQYaoXinTableView;

// The messages tab's root: the title switch "消息" / "耀友" / "群组" chooses the page
// (a swipe does not), the conversation list reloads each time the tab comes
// into view, and the chosen page stays across visits. It also keeps a drop
// menu ("新建群", "添加好友") built on the key window the first time it is
// asked for, which no control shows.
class LQTarvoViewController : public LQMainViewController
{
public:
    static constexpr qreal kTabBarHeight = 49;
    static constexpr qreal kNavigationHeight = 64;
    static constexpr qreal kPageScrollSec = 0.25;
    static constexpr qreal kMenuHideSec = 0.2;

    LQTarvoViewController();
    ~LQTarvoViewController() override;

    ui::ScrollView *scrView() const { return m_scrView.get(); }
    LQYaoXinTableView *yaoxinTableView() const { return m_yaoxinTableView.get(); }
    // Page 2, the group list.
    LQYaoGroupTableView *yaoGroupTableView() const { return m_yaoGroupTableView.get(); }
    // Page 1, the friends list.
    ui::View *friendsPage() const { return m_friendsPage.get(); }
    LQTitleView *titleView() const { return m_titleView.get(); }
    bool isPushedToOtherVC() const { return m_isPushedToOtherVC; }
    void setIsPushedToOtherVC(bool pushed) { m_isPushedToOtherVC = pushed; }

    // The drop menu, made on first ask.
    ui::ImageView &downMenuImageview();
    ui::View *bgView() const { return m_bgView.get(); }
    ui::Button *buildGroupBtn() const { return m_buildGroupBtn.get(); }
    ui::Button *addFriendBtn() const { return m_addFriendBtn.get(); }
    ui::ImageView &seperatorImageView();
    void hideMenu();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void setupTitleView();
    void setupRightButton();
    void setupPages();
    void openOnlineSearch();

    std::shared_ptr<ui::ScrollView> m_scrView;
    std::shared_ptr<LQYaoXinTableView> m_yaoxinTableView;
    std::shared_ptr<ui::View> m_friendsPage;
    std::shared_ptr<LQYaoGroupTableView> m_yaoGroupTableView;
    std::shared_ptr<LQTitleView> m_titleView;
    bool m_isPushedToOtherVC = false;
    std::shared_ptr<ui::ImageView> m_downMenuImageview;
    std::shared_ptr<ui::View> m_bgView;
    std::shared_ptr<ui::Button> m_buildGroupBtn;
    std::shared_ptr<ui::Button> m_addFriendBtn;
    std::shared_ptr<ui::ImageView> m_seperatorImageView;
};
