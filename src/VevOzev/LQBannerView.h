#pragma once

#include "LQBannerDataModel.h"
#include "RunLoop.h"
#include "ScrollViewDelegate.h"
#include "View.h"

#include <QList>

namespace ui
{
class ImageView;
class PageControl;
class ScrollView;
} // namespace ui

// The carousel at the head of the room lists: the records for this platform
// whose window holds now, a third of the screen width high. With two or more
// it opens on the second and slides to the next every 3 s; three pages
// rotate under a scroll area that stays centred.
class LQBannerView : public ui::View, private ui::ScrollViewDelegate
{
public:
    static constexpr qint64 kAdvanceMs = 3000;
    static constexpr qint64 kSlideMs = 500;
    using TapBlock = std::function<void(const QString &url, const QString &imgurl, int opentype)>;

    LQBannerView();
    ~LQBannerView() override;

    void setDatas(const QList<std::shared_ptr<LQBannerDataModel>> &datas) { m_datas = datas; }
    // Filters, sizes and builds the pages; nothing happens without records.
    void getBannerData();
    // Kept when the platform matches and now lies inside the record's window.
    static bool isShown(const LQBannerDataModel &banner, qint64 nowSec);

    const QList<std::shared_ptr<LQBannerDataModel>> &dataSource() const { return m_dataSource; }
    int currentDataIndex() const { return m_currentDataIndex; }
    ui::ScrollView &bannerScrView() const { return *m_bannerScrView; }
    // The record index each page shows (tags), left to right.
    QList<int> pageTags() const;
    void tapPage(int page);

    TapBlock tapGestureBlock;
    int lastGestureTag = -1;

private:
    void reloadData();
    void initCustomScrollView();
    void changeNextImageView();
    void resetImageView();
    void startTimer();
    void show(ui::ImageView &page, int index);
    void scrollViewWillBeginDragging(ui::ScrollView &) override;
    void scrollViewDidScroll(ui::ScrollView &) override;
    void scrollViewDidEndDragging(ui::ScrollView &, bool decelerate) override;

    QList<std::shared_ptr<LQBannerDataModel>> m_datas;
    QList<std::shared_ptr<LQBannerDataModel>> m_dataSource;
    std::shared_ptr<ui::ScrollView> m_bannerScrView;
    std::vector<std::shared_ptr<ui::ImageView>> m_pages;
    std::shared_ptr<ui::PageControl> m_pageCtl;
    platform::TimerHandle m_changeTimer;
    platform::TimerHandle m_slideEnd;
    int m_currentDataIndex = 0;
    bool m_isDrag = false;
};
