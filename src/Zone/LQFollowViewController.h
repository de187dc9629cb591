/*
 * Declares a screen that is its own table data source and delegate; both bases are private, so
 * other classes reach the list through the public accessors. The table reads its row count and
 * models from m_rows, and m_page carries the paging position from one request to the next.
 */
#pragma once

#include "Guard.h"
#include "LQBaseViewController.h"
#include "LQFriendInfosTableModel.h"
#include "TableViewDataSource.h"
#include "TableViewDelegate.h"

#include <QList>

namespace ui
{
class TableView;
}
class LQEmptyView;
class LQRefreshAutoFooter;
class LQRefreshHeader;

// "粉丝": a user's fans page by page. A pull asks page 0, and the reply's
// page, not the one asked, decides: page 1 replaces the rows. A tap opens
// the fan's personal space.
class LQFollowViewController : public LQBaseViewController,
                               private ui::TableViewDataSource,
                               private ui::TableViewDelegate
{
public:
    static constexpr qreal kRowHeight = 65;

    LQFollowViewController();
    ~LQFollowViewController() override;

    const QString &uid() const { return m_uid; }
    // Only stores the id. Set it before the view loads, because viewDidLoad sends the first
    // request with it; a later change counts from the next request on.
    void setUid(const QString &uid) { m_uid = uid; }
    int page() const { return m_page; }
    const QList<std::shared_ptr<LQFriendInfosTableModel>> &dataSource() const { return m_rows; }
    // The table, header and footer are null until initView has run.
    ui::TableView *tableView() const { return m_tableView.get(); }
    // Null until a reply first leaves the list empty; after that the view is kept for reuse, even
    // while it is not shown.
    LQEmptyView *emptyView() const { return m_emptyView.get(); }
    LQRefreshHeader *refreshHeader() const { return m_header.get(); }
    LQRefreshAutoFooter *footer() const { return m_footer.get(); }

    // Requests page m_page. The view must be loaded, since the reply handlers use the header and
    // footer unchecked.
    void getDataSource();
    // What the pull-down header does.
    void refresh();

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void initView();
    void loaded(int page, int total, const QList<std::shared_ptr<LQFriendInfosTableModel>> &rows);

    int numberOfRowsInSection(ui::TableView &, int) override { return int(m_rows.size()); }
    ui::TableViewCell::Ptr cellForRowAtIndexPath(
        ui::TableView &, const ui::IndexPath &path) override;
    qreal heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &) override
    {
        return kRowHeight;
    }
    void didSelectRowAtIndexPath(ui::TableView &, const ui::IndexPath &path) override;

    QString m_uid;
    // The page the next request will ask for: one past the last reply's page, or 0 between a pull
    // and its reply.
    int m_page = 1;
    QList<std::shared_ptr<LQFriendInfosTableModel>> m_rows;
    std::shared_ptr<ui::TableView> m_tableView;
    std::shared_ptr<LQEmptyView> m_emptyView;
    std::shared_ptr<LQRefreshHeader> m_header;
    std::shared_ptr<LQRefreshAutoFooter> m_footer;
    platform::Guard m_guard;
};
