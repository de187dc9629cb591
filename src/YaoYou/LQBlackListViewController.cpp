/*
 * Fills a table with blocked users and takes one off once the unblock request succeeds. Each
 * appearance starts a request whose reply replaces m_dataSourceArray as a whole; reloadData() then
 * brings the footer and the rows in line with it. The row methods read that array by index, so a
 * change to it has to be followed by reloadData(). Replies may arrive after the screen is gone,
 * hence the m_guard token they test before they touch this object.
 */
#include "LQBlackListViewController.h"

#include "LQBlackListTableViewCell.h"
#include "LQDialogView.h"
#include "LQEmptyView.h"
#include "LQNotificationCenter.h"
#include "LQRouter.h"
#include "LQSettingHttpRequest.h"
#include "LQYaoYouStyle.h"
#include "LQZoneCacheOperate.h"
#include "Log.h"
#include "Screen.h"
#include "TableView.h"

LQBlackListViewController::LQBlackListViewController() = default;

LQBlackListViewController::~LQBlackListViewController()
{
    // Ends the guard before the members go, so that a late reply finds its token dead and leaves
    // this object alone.
    m_guard.end();
}

void LQBlackListViewController::viewDidLoad()
{
    LQBaseViewController::viewDidLoad();
    initView();
}

void LQBlackListViewController::viewWillAppear(bool animated)
{
    LQBaseViewController::viewWillAppear(animated);
    getDataSource();
}

void LQBlackListViewController::initView()
{
    setTitle(QStringLiteral("黑名单"));
    enableNavigationBackWithPopFunction(BackPop, true);
    const QSizeF screen = ui::Screen::main().bounds().size();
    m_tableView = std::make_shared<ui::TableView>(
        QRectF(0, 0, screen.width(), screen.height() - LQYaoYouStyle::kNavigationHeight),
        ui::TableView::Style::Plain);
    m_tableView->setBackgroundColor(LQYaoYouStyle::kListBackground);
    m_tableView->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->registerClass(LQBlackListTableViewCell::kReuseId,
        [](const QString &id) { return std::make_shared<LQBlackListTableViewCell>(id); });
    view()->addSubview(m_tableView);
}

void LQBlackListViewController::getDataSource()
{
    const auto alive = m_guard.token();
    LQSettingHttpRequest::getBlackListWithSuccess(
        [this, alive](const QList<std::shared_ptr<LQBlackListModel>> &users) {
            // Has to come first: the capture of this does not keep the controller alive.
            if (!alive)
                return;
            m_dataSourceArray = users;
            reloadData();
        },
        [alive](const QString &msg, int) {
            if (alive)
                LQDialogView::showDialog(msg);
        });
}

void LQBlackListViewController::reloadData()
{
    // The table exists from viewDidLoad() on, while getDataSource() and reloadData() are public
    // and can be called earlier.
    if (!m_tableView)
        return;
    // The empty view is the table's footer, so the table stays in place under it. The else branch
    // has to take it off again, or it would remain below the rows of a later reply.
    if (m_dataSourceArray.isEmpty()) {
        const QSizeF screen = ui::Screen::main().bounds().size();
        m_emptyView = std::make_shared<LQEmptyView>(
            QRectF(0, 0, screen.width(), screen.height() - kEmptyFooterGap));
        m_tableView->setTableFooterView(m_emptyView);
    } else {
        m_emptyView.reset();
        m_tableView->setTableFooterView(nullptr);
    }
    m_tableView->reloadData();
}

qreal LQBlackListViewController::heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &)
{
    return LQYaoYouStyle::kBlackRowHeight;
}

ui::TableViewCell::Ptr LQBlackListViewController::cellForRowAtIndexPath(
    ui::TableView &table, const ui::IndexPath &path)
{
    // The cast holds because initView() registers this cell class under the same id.
    auto cell = std::static_pointer_cast<LQBlackListTableViewCell>(
        table.dequeueReusableCell(LQBlackListTableViewCell::kReuseId, path));
    // value() gives a null pointer for a row outside the list, which setModel() accepts.
    cell->setModel(m_dataSourceArray.value(path.row));
    return cell;
}

QString LQBlackListViewController::titleForDeleteConfirmationButtonForRowAtIndexPath(
    ui::TableView &, const ui::IndexPath &)
{
    return QStringLiteral("取消拉黑");
}

void LQBlackListViewController::commitEditingStyle(
    ui::TableView &, ui::TableViewCell::EditingStyle, const ui::IndexPath &path)
{
    if (const auto user = m_dataSourceArray.value(path.row))
        unblock(user->uid);
}

void LQBlackListViewController::unblock(const QString &uid)
{
    const auto alive = m_guard.token();
    LQZoneCacheOperate::doFriendBlackCancelWithFid(
        uid,
        [this, alive, uid](const auto &) {
            if (alive) {
                // The list may have been read again since the swipe: the
                // user goes by uid, and one no longer listed takes nobody.
                m_dataSourceArray.removeIf([&uid](const auto &user) { return user->uid == uid; });
                reloadData();
            }
            // Outside the token check on purpose: the user is unblocked even when this screen has
            // closed, and other listeners still need to hear of it.
            LQNotificationCenter::sendNotificationWithName(QStringLiteral("YaoYouRefresh"), 1);
        },
        [alive](const QString &msg) {
            if (alive)
                LQDialogView::showDialog(msg);
        });
}

void LQBlackListViewController::didSelectRowAtIndexPath(
    ui::TableView &table, const ui::IndexPath &path)
{
    LQLog(QStringLiteral("点击Cell:%1").arg(path.row));
    table.deselectRowAtIndexPath(path, true);
    if (const auto user = m_dataSourceArray.value(path.row))
        LQRouter::openZone(user->uid);
}
