#pragma once

#include "LQRoomListEmptyView.h"

#include "CollectionView.h"
#include "CollectionViewDataSource.h"
#include "CollectionViewDelegate.h"
#include "LQRoomListSource.h"

class LQRefreshHeader;
class LQVevOzevCollectionViewLayout;

// A grid of rooms: the latest and the nearby lists, three cards a row. Every
// reply reloads the grid, since live rooms of a later page sort above the
// cards shown already. Scrolling near the end asks for the next page.
class LQVevOzevCollectionView : public ui::CollectionView,
                                private ui::CollectionViewDataSource,
                                private ui::CollectionViewDelegate
{
public:
    static constexpr int kEmptyViewTag = LQRoomListEmptyView::kTag;

    LQVevOzevCollectionView(
        const QRectF &frame, std::shared_ptr<LQRoomListSource> source, qreal cellHeightInc = 0);
    ~LQVevOzevCollectionView() override;

    using ui::CollectionView::cellForItemAtIndexPath;
    using ui::CollectionView::numberOfItemsInSection;

    LQRoomListSource &source() const { return *m_source; }
    LQVevOzevCollectionViewLayout &gridLayout() const { return *m_layout; }
    LQRefreshHeader &header() const { return *m_header; }
    ui::View *emptyView() { return viewWithTag(kEmptyViewTag); }

    void loadFirstPage(int pageSize = LQRoomListSource::kFirstPageSize);
    void showCachedRows();

    std::function<void(const std::shared_ptr<LQVevOzevAnchorModel> &room)> roomTapped;

private:
    int numberOfItemsInSection(ui::CollectionView &, int section) override;
    ui::CollectionViewCell::Ptr cellForItemAtIndexPath(
        ui::CollectionView &, const ui::IndexPath &path) override;
    void didSelectItemAtIndexPath(ui::CollectionView &, const ui::IndexPath &path) override;
    void scrollViewDidScroll(ui::ScrollView &) override;
    void showEmpty(const QString &text);

    std::shared_ptr<LQRoomListSource> m_source;
    LQVevOzevCollectionViewLayout *m_layout; // owned by the grid
    std::shared_ptr<LQRefreshHeader> m_header;
    bool m_nearby;
};
