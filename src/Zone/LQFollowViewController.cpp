/*
 * Loads a user's fans page by page into one table. getDataSource requests m_page, and loaded
 * merges the reply into m_rows and moves m_page one past the page the reply names. The header
 * restarts the list through refresh, while the footer calls getDataSource for the next page.
 * viewDidLoad builds the table, header and footer before the first request, because both reply
 * handlers use them.
 */
#include "LQFollowViewController.h"

#include "LQDialogView.h"
#include "LQEmptyView.h"
#include "LQFollowTableViewCell.h"
#include "LQLoadingView.h"
#include "LQRefreshHeader.h"
#include "LQZoneHttpRequest.h"
#include "LQZoneListFooter.h"
#include "LQZoneViewController.h"
#include "Label.h"
#include "TableView.h"

LQFollowViewController::LQFollowViewController() = default;

LQFollowViewController::~LQFollowViewController()
{
    // Ended first, so a reply or refresh that comes later finds its token dead and does not touch
    // the destroyed controller.
    m_guard.end();
    if (m_tableView) {
        // The table is shared and holds this controller as a raw pointer in both roles, so the
        // pointers are cleared in case it lives longer. It is null if the view never loaded.
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
}

void LQFollowViewController::viewDidLoad()
{
    LQBaseViewController::viewDidLoad();
    initView();
    m_page = 1;
    LQLoadingView::showProgressViewWithContentMessage({}, view().get());
    getDataSource();
}

void LQFollowViewController::initView()
{
    setTitle(QStringLiteral("粉丝"));
    enableNavigationBackWithPopFunction(BackPop, true);
    m_tableView = std::make_shared<ui::TableView>(view()->bounds(), ui::TableView::Style::Plain);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->setTableFooterView(std::make_shared<ui::View>());
    m_tableView->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    m_tableView->registerClass(LQFollowTableViewCell::kReuseId,
        [](const QString &id) { return std::make_shared<LQFollowTableViewCell>(id); });
    view()->addSubview(m_tableView);
    // The token is copied into the callbacks because a captured this does not keep the controller
    // alive.
    const auto alive = m_guard.token();
    m_header = std::make_shared<LQRefreshHeader>([this, alive] {
        if (alive)
            refresh();
    });
    m_tableView->addSubview(m_header);
    m_footer = lqZoneListFooter(*m_tableView, QStringLiteral("加载更多"),
        QStringLiteral("正在加载更多粉丝..."), QStringLiteral("没有更多粉丝了"), [this, alive] {
            if (alive)
                getDataSource();
        });
}

void LQFollowViewController::viewDidLayoutSubviews()
{
    LQBaseViewController::viewDidLayoutSubviews();
    if (m_tableView)
        m_tableView->setFrame(view()->bounds());
}

void LQFollowViewController::refresh()
{
    // The old rows stay on screen until the reply arrives, since clearing them is left to loaded.
    m_page = 0;
    getDataSource();
}

void LQFollowViewController::getDataSource()
{
    const auto alive = m_guard.token();
    LQZoneHttpRequest::getFollowListWithUID(
        m_uid, m_page,
        [this, alive](int page, int total, const auto &rows) {
            if (alive)
                loaded(page, total, rows);
        },
        [this, alive](const QString &msg, int) {
            if (!alive)
                return;
            // A failure leaves m_page and m_rows alone, so the next load from the footer asks for
            // the same page again.
            LQLoadingView::dismissProgressViewWithView(view().get());
            m_header->endLQRefresh();
            m_footer->endRefreshing();
            LQDialogView::showDialog(msg);
        });
}

void LQFollowViewController::loaded(
    int page, int total, const QList<std::shared_ptr<LQFriendInfosTableModel>> &rows)
{
    LQLoadingView::dismissProgressViewWithView(view().get());
    m_header->endLQRefresh();
    // Page 2 of 3 with rows keeps the footer active; page 3 of 3, or a reply without rows, ends
    // it. The reset is needed after a pull, when the footer may still be in its finished state
    // from the former list.
    if (page != total && !rows.isEmpty()) {
        m_footer->resetNoMoreData();
        m_footer->endRefreshing();
    } else {
        m_footer->endRefreshingWithNoMoreData();
    }
    // Counted from the reply: a pull that asks 0 and is answered with page 1 makes the next
    // request ask for 2. Replies for pages other than 1 are appended.
    m_page = page + 1;
    if (page == 1)
        m_rows.clear();
    m_rows << rows;
    m_tableView->reloadData();
    // Taken off first and put back only if the list is still empty, so rows that arrive are not
    // covered by the old notice.
    if (m_emptyView)
        m_emptyView->removeFromSuperview();
    if (m_rows.isEmpty()) {
        if (!m_emptyView) {
            m_emptyView = std::make_shared<LQEmptyView>(m_tableView->bounds());
            m_emptyView->contentLabel->setText(QStringLiteral("TA还没有粉丝"));
        }
        m_tableView->addSubview(m_emptyView);
    }
}

ui::TableViewCell::Ptr LQFollowViewController::cellForRowAtIndexPath(
    ui::TableView &table, const ui::IndexPath &path)
{
    auto cell = std::static_pointer_cast<LQFollowTableViewCell>(
        table.dequeueReusableCell(LQFollowTableViewCell::kReuseId, path));
    // value() gives a null pointer for a row out of range, which setModel ignores.
    cell->setModel(m_rows.value(path.row));
    return cell;
}

void LQFollowViewController::didSelectRowAtIndexPath(
    ui::TableView &table, const ui::IndexPath &path)
{
    table.deselectRowAtIndexPath(path, true);
    // at() has no fallback for a bad index, so the row is checked against the current list first.
    if (path.row < m_rows.size())
        LQZoneViewController::pushZoneWithUid(navigationController(), m_rows.at(path.row)->uid);
}
