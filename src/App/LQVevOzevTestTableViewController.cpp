/*
 * Fills a table with the rooms of a single request, sent once the view has loaded. The reply
 * replaces the room list and reloads the table, which then asks this controller for the row count
 * and the cells. Until that reply the table has no rows.
 */
#include "LQVevOzevTestTableViewController.h"

#include "LQBFtableViewCell.h"
#include "LQVevOzevHttpHelper.h"
#include "LQVevOzevTableViewCell.h"
#include "TableView.h"

namespace
{
constexpr int kHotType = 2;
constexpr int kPageSize = 30;
} // namespace

LQVevOzevTestTableViewController::LQVevOzevTestTableViewController()
{
    setTitle(QStringLiteral("包房测试"));
}

LQVevOzevTestTableViewController::~LQVevOzevTestTableViewController()
{
    // The table is shared and may outlive this controller, so its raw pointers back are cleared.
    // It is null if the view never loaded.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
}

void LQVevOzevTestTableViewController::viewDidLoad()
{
    LQBaseViewController::viewDidLoad();
    enableNavigationBackWithPopFunction(BackPop, true);
    m_tableView = std::make_shared<ui::TableView>(view()->bounds(), ui::TableView::Style::Plain);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->registerClass<LQVevOzevTableViewCell>(
        QString::fromLatin1(LQVevOzevTableViewCell::kTestReuseId));
    m_tableView->registerClass<LQBFtableViewCell>(QString::fromLatin1(LQBFtableViewCell::kReuseId));
    view()->addSubview(m_tableView);
    const auto alive = m_guard.token();
    LQVevOzevHttpHelper::getAnchorInfosInArea(
        0, kHotType, 1, kPageSize, QStringLiteral(""),
        [this, alive](const LQAnchorPage &page) {
            // The reply can come after the controller is gone: the token is tested before any
            // member is touched.
            if (!alive)
                return;
            // The list is set first, because the reload reads its row count from it.
            m_dataSource = page.rooms;
            m_tableView->reloadData();
        },
        nullptr);
}

void LQVevOzevTestTableViewController::viewDidLayoutSubviews()
{
    LQBaseViewController::viewDidLayoutSubviews();
    m_tableView->setFrame(view()->bounds());
}

int LQVevOzevTestTableViewController::numberOfRowsInSection(ui::TableView &, int)
{
    return int(m_dataSource.size());
}

ui::TableViewCell::Ptr LQVevOzevTestTableViewController::cellForRowAtIndexPath(
    ui::TableView &table, const ui::IndexPath &path)
{
    auto cell = table.dequeueReusableCell(QString::fromLatin1(LQBFtableViewCell::kReuseId), path);
    // The cast relies on this reuse identifier being registered for LQBFtableViewCell in
    // viewDidLoad. A row past the list gets no model instead of an out-of-range read.
    if (path.row < m_dataSource.size())
        static_cast<LQBFtableViewCell &>(*cell).setModel(m_dataSource.at(path.row));
    return cell;
}
