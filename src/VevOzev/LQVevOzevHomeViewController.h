#pragma once

#include "Guard.h"
#include "LQBaseViewController.h"
#include "LQCycleBroadcastSchedule.h"
#include "RunLoop.h"
#include "ScrollViewDelegate.h"

#include <functional>

class LQBannerView;
class LQVevOzevBoardsPage;
class LQSegmentControlView;
class LQTitleView;
class LQVevOzevCollectionView;
class LQVevOzevHomeTableView;
class LQVevOzevSlidableBroadcast;
namespace ui
{
class ScrollView;
}

// The rooms tab's home: a pager of two pages, named by the title view
// ("直播", "榜单"): a segment bar over five lists side by side (hot cards with
// the banner as their header, the latest and nearby grids, the followed list,
// the welfare list), and the boards. The broadcast strip sits above the tab
// bar; the list on show reloads every 180 s while shown; cycle announcements.
class LQVevOzevHomeViewController : public LQBaseViewController, public ui::ScrollViewDelegate
{
public:
    enum Segment { Hot = 0, Latest = 1, Nearby = 2, Followed = 3, Welfare = 4 };
    static constexpr qint64 kRefreshMs = 180 * 1000;
    static constexpr qreal kSegmentHeight = 40;
    static constexpr qreal kTabBarHeight = 49;

    LQVevOzevHomeViewController();
    ~LQVevOzevHomeViewController() override;

    // The segment bar's report: 0 to 3 (4 the welfare list); the search button's 55 changes no
    // list.
    void selectSegment(int index);
    void goBackToHomePageWithIndex(int index);
    void timerLoadData();
    void loadData();
    void focuseRefresh();
    // The title view's report: 0 the lists, 1 the boards.
    void titleTapped(int index);
    // Called when the titles are built anew (the review state changed), for a
    // container that shows them in its own bar.
    std::function<void()> titleViewChanged;
    static constexpr qint64 kTitleReloadMs = 250;

    // A broadcast of the signed-in user, through LQRouter::startPushLive.
    void startLive();
    // Asks for the banner list again and builds a new banner from it.
    void rebuildBanner() { updateBannerData(); }

    int selectIndex() const { return m_selectIndex; }
    bool isRefreshTimerRunning() const { return m_refreshTimer.active(); }
    LQVevOzevHomeTableView &hotTableView() const { return *m_hotTableView; }
    LQVevOzevHomeTableView &focuseTableView() const { return *m_focuseTableView; }
    LQVevOzevHomeTableView &fuliTableView() const { return *m_fuliTableView; }
    LQVevOzevCollectionView &lastedCollectionView() const { return *m_lastedCollectionView; }
    LQVevOzevCollectionView &nearbyCollectionView() const { return *m_nearbyCollectionView; }
    LQSegmentControlView &segView() const { return *m_segView; }
    LQBannerView *banner() const { return m_banner.get(); }
    // None in review mode.
    LQVevOzevSlidableBroadcast *slideBroadcast() const { return m_slideBroadcast.get(); }
    // "AppStoreReviewStatus": no broadcast bar, no boards, every appearance reloads.
    static bool isReviewMode();
    ui::ScrollView &homePageScrollView() const { return *m_homePageScrollView; }
    ui::ScrollView &scrView() const { return *m_scrView; }
    ui::View &boardView() const { return *m_boardView; }
    // The rankings page in place of the empty one (App gives it).
    void setBoardView(std::shared_ptr<LQVevOzevBoardsPage> page);
    // Or the way to make it, the first time the page comes into sight: until
    // then its requests, rows and pictures cost nothing.
    using BoardsPageMaker = std::function<std::shared_ptr<LQVevOzevBoardsPage>()>;
    void setBoardsPageMaker(BoardsPageMaker make);
    // Null until the page was given or first came into sight.
    LQVevOzevBoardsPage *boardsPage() const { return m_boardsPage.get(); }
    LQTitleView &titleView() const { return *m_titleview; }
    bool isBoardPage() const { return m_isBoardPage; }
    LQCycleBroadcastSchedule &cycleSchedule() { return m_cycleSchedule; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void scrollViewDidScroll(ui::ScrollView &scrollView) override;
    void scrollViewDidEndDecelerating(ui::ScrollView &scrollView) override;

private:
    void initNav();
    void initBackgroundScrollView();
    void initTitleView(bool review);
    void followReviewState();
    void initHomePageScrollView();
    void reloadListOnShow();
    void initSegmentView();
    void updateBannerData();
    // Sizes the banner by the review state and makes it the hot list's header, or takes it away.
    void placeBanner();
    void bannerTapped(const QString &url, const QString &imgurl, int opentype);
    ui::View &pageOf(int index) const;
    // The status-bar tap goes to the lists' table or to the board on show.
    void handOverScrollToTop(bool toBoards);
    // Makes the rankings page when it is still to be made; true when it was.
    bool makeBoardsPage();

    std::shared_ptr<ui::ScrollView> m_scrView; // the pager: the lists, the boards
    std::shared_ptr<ui::View> m_bgroundView;
    std::shared_ptr<ui::View> m_boardView; // empty until App gives the rankings page
    std::shared_ptr<LQVevOzevBoardsPage> m_boardsPage;
    BoardsPageMaker m_makeBoardsPage;
    std::shared_ptr<LQTitleView> m_titleview;
    platform::TimerHandle m_titleReload;
    bool m_isBoardPage = false;
    std::shared_ptr<LQSegmentControlView> m_segView;
    std::shared_ptr<ui::ScrollView> m_homePageScrollView;
    std::shared_ptr<LQVevOzevHomeTableView> m_hotTableView;
    std::shared_ptr<LQVevOzevHomeTableView> m_focuseTableView;
    std::shared_ptr<LQVevOzevHomeTableView> m_fuliTableView;
    std::shared_ptr<LQVevOzevCollectionView> m_lastedCollectionView;
    std::shared_ptr<LQVevOzevCollectionView> m_nearbyCollectionView;
    LQVevOzevHomeTableView *m_tableView = nullptr; // the table shown last
    std::shared_ptr<LQBannerView> m_banner;
    std::unique_ptr<LQVevOzevSlidableBroadcast> m_slideBroadcast;
    std::shared_ptr<ui::View> m_fuliBtn;
    LQCycleBroadcastSchedule m_cycleSchedule;
    platform::TimerHandle m_refreshTimer;
    int m_selectIndex = Hot;
    int m_pageSize = 60;
    bool m_isAutoReload = false;
    bool m_isAlloc = true;
    bool m_statu = false; // review mode as it was when the screen was built
    bool m_titleIsReview = false; // the titles' review mode
    platform::Guard m_guard;
};
