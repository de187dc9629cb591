#pragma once

#include "LQYaoXinDBOperate.h"
#include "RunLoop.h"
#include "SearchBarDelegate.h"
#include "TableView.h"

#include <vector>

class LQEmptyView;
class LQRefreshHeader;
namespace ui
{
class SearchBar;
}

// The conversation list, the messages tab's first page: one row per visible
// row of "YaoXinInfosTable", newest first, read a page at a time as the user
// scrolls down. The table is the truth: every change reaches the screen
// through a reload of the rows read so far, and each reload posts the unread
// total ("TabbbarUnreadCount"). A tap opens the row kind's screen; a swipe
// deletes the row with what it summarises, and reloads 0.35 s later. The
// search bar above the rows opens the local search instead of taking text.
class LQYaoXinTableView : public ui::TableView,
                          private ui::TableViewDataSource,
                          private ui::TableViewDelegate,
                          private ui::SearchBarDelegate
{
public:
    static constexpr qint64 kReloadAfterDeleteMs = 350;
    // A few screens of rows: a reload costs the same for 100 or 10,000 conversations.
    static constexpr int kPageRows = 40;

    explicit LQYaoXinTableView(const QRectF &frame);
    ~LQYaoXinTableView() override;

    using ui::TableView::cellForRowAtIndexPath;
    using ui::TableView::numberOfRowsInSection;

    void initData();
    // Reads the next page of rows, if there may be one.
    void loadNextPage();
    // The unread of chats, gift awards and friend requests, posted (up to
    // the badge's "99+").
    void calculateUnread() { postUnread(readUnread()); }
    void yaoXinRefresh() { initData(); }
    void yaoXinRefreshWithHeaderAnimation();
    // Opens the local search on the list's stack (the search bar's tap).
    void searchBtnClick();
    ui::SearchBar &searchBar() const { return *m_searchBar; }

    const LQYaoXinList &dataArray() const { return m_dataArray; }
    LQRefreshHeader &header() const { return *m_header; }
    // The empty view while the list has no rows, else null.
    LQEmptyView *emptyView() const { return m_emptyView.get(); }

    // Swipe deletion of one row, as a committed edit does it.
    void deleteRow(int row);

private:
    int numberOfRowsInSection(ui::TableView &, int section) override;
    ui::TableViewCell::Ptr cellForRowAtIndexPath(
        ui::TableView &, const ui::IndexPath &path) override;
    QString identityForRowAtIndexPath(ui::TableView &, const ui::IndexPath &path) override;
    bool canEditRowAtIndexPath(ui::TableView &, const ui::IndexPath &) override { return true; }
    void commitEditingStyle(
        ui::TableView &, ui::TableViewCell::EditingStyle, const ui::IndexPath &path) override;
    qreal heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &) override;
    void didSelectRowAtIndexPath(ui::TableView &, const ui::IndexPath &path) override;
    void scrollViewDidScroll(ui::ScrollView &) override;
    bool searchBarShouldBeginEditing(ui::SearchBar &) override;

    // What the unread total is made of in the file: the chats' kept counts
    // (up to the badge's cap) and the rows whose kinds count their own.
    struct StoredUnread {
        qint64 chats = 0;
        LQYaoXinList countedRows;
    };
    static StoredUnread readUnread();
    static void postUnread(const StoredUnread &stored);
    void initNoti();
    void open(const LQYaoXinModel &row);
    void cleanUpAfterDeleting(const LQYaoXinModel &row);
    void removeShownRow(int row);

    LQYaoXinList m_dataArray;
    bool m_mayHaveMore = false;
    std::shared_ptr<LQRefreshHeader> m_header;
    std::shared_ptr<ui::SearchBar> m_searchBar;
    std::shared_ptr<LQEmptyView> m_emptyView;
    std::vector<platform::TimerHandle> m_reloads;
};
