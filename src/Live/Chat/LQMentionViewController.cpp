/*
 * Runs the mention picker from loading to the pick. viewDidLoad shows the table and makes the
 * helper, which sends its request as it is constructed; when an answer comes, the helper calls
 * back and the table reloads from it. A tapped row goes through pickUserAtIndex, which closes the
 * screen and then reports the user.
 */
#include "LQMentionViewController.h"

#include "LQMentionTableViewCell.h"
#include "NavigationController.h"
#include "Screen.h"
#include "TableView.h"

LQMentionViewController::~LQMentionViewController()
{
    if (m_dataSourceHelper)
        m_dataSourceHelper->delegate = nullptr;
    if (m_userTableView) {
        // The table is shared and may outlive this screen, so its pointers back are cleared.
        m_userTableView->setDataSource(nullptr);
        m_userTableView->setDelegate(nullptr);
    }
}

ui::TableView &LQMentionViewController::userTableView()
{
    // Built on first use, so a caller may ask for the table before the view loads; it has no rows
    // until the helper exists.
    if (!m_userTableView) {
        m_userTableView = std::make_shared<ui::TableView>(
            ui::Screen::main().bounds(), ui::TableView::Style::Plain);
        m_userTableView->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
        m_userTableView->setDataSource(this);
        m_userTableView->setDelegate(this);
        m_userTableView->registerClass<LQMentionTableViewCell>(kCellReuseIdentifier);
    }
    return *m_userTableView;
}

void LQMentionViewController::viewDidLoad()
{
    LQBaseViewController::viewDidLoad();
    view()->addSubview(userTableView().shared_from_this());
    m_dataSourceHelper = std::make_unique<LQMentionDataSourceHelper>();
    m_dataSourceHelper->delegate = this;
    enableNavigationBackWithPopFunction(BackDismiss, true);
    setTitle(kTitle);
}

int LQMentionViewController::numberOfRowsInSection(ui::TableView &, int)
{
    return m_dataSourceHelper ? m_dataSourceHelper->numberOfData() : 0;
}

ui::TableViewCell::Ptr LQMentionViewController::cellForRowAtIndexPath(
    ui::TableView &table, const ui::IndexPath &path)
{
    auto cell = table.dequeueReusableCell(kCellReuseIdentifier, path);
    if (auto *row = dynamic_cast<LQMentionTableViewCell *>(cell.get()))
        row->setupCellWithModel(*m_dataSourceHelper->modelAtIndex(path.row));
    return cell;
}

qreal LQMentionViewController::heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &)
{
    return LQMentionTableViewCell::kRowHeight;
}

void LQMentionViewController::didSelectRowAtIndexPath(ui::TableView &, const ui::IndexPath &path)
{
    pickUserAtIndex(path.row);
}

void LQMentionViewController::pickUserAtIndex(int index)
{
    // This method is public, so the index may come from outside the table and is checked against
    // the list.
    if (!m_dataSourceHelper || index < 0 || index >= m_dataSourceHelper->numberOfData())
        return;
    const auto user = m_dataSourceHelper->modelAtIndex(index);
    // The navigation controller around this screen is what was presented, so that is what closes;
    // without one, the screen closes itself.
    ui::ViewController *closing = navigationController();
    if (!closing)
        closing = this;
    // The block goes along by value: the screen may be gone when it runs.
    closing->dismissViewController(true, [done = willDismiss, user] {
        if (done)
            done(user->nickname, user->uid);
    });
}

void LQMentionViewController::dataSourceHelperFinishRequestData(LQMentionDataSourceHelper &)
{
    if (m_userTableView)
        m_userTableView->reloadData();
}
