#pragma once

#include "LQRoomListEmptyView.h"

#include "LQRoomListSource.h"
#include "RunLoop.h"
#include "TableView.h"

class LQRefreshAutoFooter;
class LQRefreshHeader;

// A table of rooms: the hot, followed and welfare lists. Cards for live rooms,
// rows for the others where the list keeps them (the followed list); an empty
// text, or the failure message, in place of an empty list. Scrolling near the
// end of the hot list asks for its next page; the footer does for the others.
// In its user mode it lists the rooms one user follows, live first, all as
// rows, paged by its own page count; its header asks page 1 again.
class LQVevOzevHomeTableView : public ui::TableView,
                               private ui::TableViewDataSource,
                               private ui::TableViewDelegate
{
public:
    static constexpr int kEmptyViewTag = LQRoomListEmptyView::kTag;
    static constexpr int kRecommendedTag = 232;
    // 0 every room as a card, 1 every room as a row (user mode), 2 live rooms
    // as cards and the rest as rows.
    enum CellType { Cards = 0, Rows = 1, LiveCardsThenRows = 2 };
    static constexpr int kUserPageSize = 30;
    // After the recommended anchors were followed, the followed list is
    // reloaded (through "FocuseVevOzevRefresh") this much later.
    static constexpr qint64 kFollowRefreshDelayMs = 1000;

    LQVevOzevHomeTableView(const QRectF &frame, std::shared_ptr<LQRoomListSource> source);
    // User mode: asks at once for the first page of the rooms uid follows.
    LQVevOzevHomeTableView(const QRectF &frame, Style style, const QString &uid);
    ~LQVevOzevHomeTableView() override;

    using ui::TableView::cellForRowAtIndexPath;
    using ui::TableView::numberOfRowsInSection;

    LQRoomListSource &source() const { return *m_source; }
    int cellType = Cards;

    // Page 1 of the list; a pull on the header does the same.
    void loadFirstPage(int pageSize = LQRoomListSource::kFirstPageSize);
    // Rows from the list's cache table until the server answers.
    void showCachedRows();
    // User mode: page `page` of the rooms uid follows.
    void getFocusedVevOzevWithUID(const QString &uid, int pageSize);
    const QString &uid() const { return m_uid; }
    // User mode: the page to ask for next.
    int page = 1;

    std::function<void()> startLiveBlock;
    std::function<void(bool isOpen)> isShowFuliBlock;
    // The room tapped; the screen opens it. Unset: the opening rule runs here.
    std::function<void(const std::shared_ptr<LQVevOzevAnchorModel> &room)> roomTapped;

    LQRefreshHeader &header() const { return *m_header; }
    LQRefreshAutoFooter &footer() const { return *m_footer; }
    ui::View *emptyView() { return viewWithTag(kEmptyViewTag); }
    // The recommended anchors over an empty followed list, or null.
    ui::View *recommendedView() { return viewWithTag(kRecommendedTag); }

    qreal heightOfRow(int row) const;

private:
    int numberOfRowsInSection(ui::TableView &, int section) override;
    ui::TableViewCell::Ptr cellForRowAtIndexPath(
        ui::TableView &, const ui::IndexPath &path) override;
    qreal heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &path) override;
    void didSelectRowAtIndexPath(ui::TableView &, const ui::IndexPath &path) override;
    void scrollViewDidScroll(ui::ScrollView &) override;

    void setupControls();
    void wireSource();
    void changed(const LQRoomList::Merged &merged, int replyPage);
    void showEmpty(const QString &text);
    void showRecommended(const QString &text);
    void followedRecommended();

    std::shared_ptr<LQRoomListSource> m_source;
    QString m_uid;
    std::shared_ptr<LQRefreshHeader> m_header;
    std::shared_ptr<LQRefreshAutoFooter> m_footer;
    platform::TimerHandle m_followRefresh;
};
