/*
 * Runs a paged list of users. viewDidLoad resets the paging, builds the table and requests page
 * one; each good reply goes through loaded, which appends the rows and moves the page on, and
 * scrolling past the end calls initData again. m_loading holds back a second request while one is
 * running, and the guard's token tells a late reply whether the controller still exists.
 */
#include "LQSubscribeViewController.h"

#include "LQAlertView.h"
#include "LQEmptyView.h"
#include "LQRouter.h"
#include "LQSubscribeTableViewCell.h"
#include "LQVevOzevChatHttpHelper.h"
#include "TableView.h"

LQSubscribeViewController::LQSubscribeViewController() = default;

LQSubscribeViewController::~LQSubscribeViewController()
{
    // Ended first, so that a reply arriving from now on finds its token dead and leaves the
    // members alone.
    m_guard.end();
    // The table is shared and may outlive the controller, so its pointers back here are cleared.
    // It is null if viewDidLoad never ran.
    if (m_xTableView) {
        m_xTableView->setDataSource(nullptr);
        m_xTableView->setDelegate(nullptr);
    }
}

void LQSubscribeViewController::viewDidLoad()
{
    LQBaseViewController::viewDidLoad();
    m_pageIndex = 1;
    m_dataArray.clear();
    initNav();
    initTableView();
    initData();
}

void LQSubscribeViewController::initNav()
{
    setTitle(QStringLiteral("关注我的人"));
    enableNavigationBackWithPopFunction(BackPop, true);
}

void LQSubscribeViewController::initTableView()
{
    m_xTableView = std::make_shared<ui::TableView>(view()->bounds(), ui::TableView::Style::Plain);
    m_xTableView->setTableFooterView(std::make_shared<ui::View>());
    m_xTableView->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    m_xTableView->setDataSource(this);
    m_xTableView->setDelegate(this);
    m_xTableView->registerClass<LQSubscribeTableViewCell>(LQSubscribeTableViewCell::kReuseId);
    view()->addSubview(m_xTableView);
}

void LQSubscribeViewController::viewDidLayoutSubviews()
{
    LQBaseViewController::viewDidLayoutSubviews();
    if (m_xTableView)
        m_xTableView->setFrame(view()->bounds());
}

void LQSubscribeViewController::initData()
{
    if (m_loading)
        return;
    // Set before the request goes out: were it set afterwards, a reply delivered within the call
    // would have its reset overwritten and loading would stay blocked.
    m_loading = true;
    const auto alive = m_guard.token();
    LQVevOzevChatHttpHelper::getSubscribeUserListWithPageIndex(
        m_pageIndex, kPageSize,
        [this, alive](const auto &users, int totalPage) {
            if (alive)
                loaded(users, totalPage);
        },
        [this, alive](const QString &msg, int) {
            if (!alive)
                return;
            // m_pageIndex is left as it was, so the next request asks for the failed page again.
            m_loading = false;
            LQAlertView::showAlertWithTitle(
                QString(), msg, QStringLiteral("确定"), QVariant(), nullptr);
        });
}

void LQSubscribeViewController::loaded(
    const QList<std::shared_ptr<LQFriendInfosTableModel>> &users, int totalPage)
{
    m_loading = false;
    // From here the index names the next page. With totalPage 3 it becomes 4 after the third
    // reply, and the test 4 <= 3 in scrollViewDidScroll ends the loading.
    ++m_pageIndex;
    m_totalPage = totalPage;
    m_dataArray << users;
    m_xTableView->reloadData();
    // Tests the whole list, not this reply, so an empty later page does not bring up the empty
    // view.
    if (m_dataArray.isEmpty()) {
        auto empty = std::make_shared<LQEmptyView>(view()->frame());
        m_xTableView->setTableHeaderView(empty);
    }
}

void LQSubscribeViewController::scrollViewDidScroll(ui::ScrollView &scrollView)
{
    // True only once the content's end has risen above the bottom edge: with content 1200 high and
    // bounds 568, offset 632 leaves 568 and does not count, while 640 leaves 560 and does. Content
    // shorter than the table passes at once.
    const bool bottomInView = scrollView.contentSize().height() - scrollView.contentOffset().y()
        < scrollView.bounds().height();
    if (bottomInView && !m_loading && m_pageIndex <= m_totalPage)
        initData();
}

ui::TableViewCell::Ptr LQSubscribeViewController::cellForRowAtIndexPath(
    ui::TableView &table, const ui::IndexPath &path)
{
    auto cell = std::static_pointer_cast<LQSubscribeTableViewCell>(
        table.dequeueReusableCell(LQSubscribeTableViewCell::kReuseId, path));
    // value() yields a null pointer for a row past the end, which setModel accepts.
    cell->setModel(m_dataArray.value(path.row));
    return cell;
}

void LQSubscribeViewController::didSelectRowAtIndexPath(
    ui::TableView &table, const ui::IndexPath &path)
{
    table.deselectRowAtIndexPath(path, true);
    if (path.row < m_dataArray.size())
        LQRouter::openZone(m_dataArray.at(path.row)->uid);
}
