#pragma once

#include "LQBaseViewController.h"
#include "LQCycleBroadcastSchedule.h"
#include "RunLoop.h"

class LQBannerView;
class LQSegmentControlView;
class LQVevOzevCollectionView;
class LQVevOzevHomeTableView;
class LQVevOzevSlidableBroadcast;
namespace ui {
class ScrollView;
}

// The rooms tab's home: a segment bar over five lists side by side (hot cards
// with the banner as their header, the latest and nearby grids, the followed
// list, the welfare list), the broadcast strip above the tab bar, a reload of
// the list on show every 180 s while shown and the cycle announcements.
class LQVevOzevHomeViewController : public LQBaseViewController {
public:
    enum Segment { Hot = 0, Latest = 1, Nearby = 2, Followed = 3, Welfare = 4 };
    static constexpr qint64 kRefreshMs = 180 * 1000;
    static constexpr qreal kSegmentHeight = 40;
    static constexpr qreal kTabBarHeight = 49;

    LQVevOzevHomeViewController();
    ~LQVevOzevHomeViewController() override;

    // The segment bar's report: 0 to 3 (4 the welfare list); the search button's 55 changes no list.
    void selectSegment(int index);
    void goBackToHomePageWithIndex(int index);
    void timerLoadData();
    void loadData();
    void focuseRefresh();
    void startLive();
    // Asks for the banner list again and builds a new banner from it.
    void rebuildBanner() { updateBannerData(); }

    // Starting a broadcast is not built yet; the shell may fill this.
    static std::function<void()> &startLiveRoute();

    int selectIndex() const { return m_selectIndex; }
    bool isRefreshTimerRunning() const { return m_refreshTimer.active(); }
    LQVevOzevHomeTableView &hotTableView() const { return *m_hotTableView; }
    LQVevOzevHomeTableView &focuseTableView() const { return *m_focuseTableView; }
    LQVevOzevHomeTableView &fuliTableView() const { return *m_fuliTableView; }
    LQVevOzevCollectionView &lastedCollectionView() const { return *m_lastedCollectionView; }
    LQVevOzevCollectionView &nearbyCollectionView() const { return *m_nearbyCollectionView; }
    LQSegmentControlView &segView() const { return *m_segView; }
    LQBannerView *banner() const { return m_banner.get(); }
    LQVevOzevSlidableBroadcast &slideBroadcast() const { return *m_slideBroadcast; }
    ui::ScrollView &homePageScrollView() const { return *m_homePageScrollView; }
    LQCycleBroadcastSchedule &cycleSchedule() { return m_cycleSchedule; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void initNav();
    void initHomePageScrollView();
    void initSegmentView();
    void updateBannerData();
    void bannerTapped(const QString &url, const QString &imgurl, int opentype);
    ui::View &pageOf(int index) const;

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
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
