/*
 * Pages through the friends of the user given by m_uid. m_page is the page to ask for next: the
 * first load and the footer request it as it stands, while the header sets it back to 0 first.
 * Each successful reply goes through loaded(), which settles header and footer, replaces or
 * extends m_dataSource, reloads the table and moves m_page on. The callbacks of the requests and
 * of both refresh views test a token of m_guard before they use the controller.
 */
#include "LQFriendsListViewController.h"

#include "Font.h"
#include "LQDialogView.h"
#include "LQFriendListTableViewCell.h"
#include "LQLoadingView.h"
#include "LQRefreshAutoFooter.h"
#include "LQRefreshHeader.h"
#include "LQRouter.h"
#include "LQYaoYouStyle.h"
#include "LQZoneHttpRequest.h"
#include "Log.h"
#include "TableView.h"

namespace
{
constexpr qreal kFriendsListFooterFont = 13;
} // namespace

LQFriendsListViewController::LQFriendsListViewController(const QString &uid)
    : m_uid(uid)
{
}

LQFriendsListViewController::~LQFriendsListViewController()
{
    // From here on the refresh and reply callbacks find their token dead.
    m_guard.end();
    if (m_tableView) {
        // The table is shared with its parent view and may outlive this object, so it must not
        // keep pointers to it.
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
}

void LQFriendsListViewController::viewDidLoad()
{
    LQBaseViewController::viewDidLoad();
    view()->setBackgroundColor(LQYaoYouStyle::kListBackground);
    initNav();
    initTableView();
    requestFriendsListData();
}

void LQFriendsListViewController::initNav()
{
    setTitle(QStringLiteral("TA的耀友"));
    enableNavigationBackWithPopFunction(BackPop, true);
}

void LQFriendsListViewController::initTableView()
{
    m_tableView = std::make_shared<ui::TableView>(view()->bounds(), ui::TableView::Style::Plain);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    m_tableView->setBackgroundColor(Qt::transparent);
    m_tableView->registerClass(LQFriendListTableViewCell::kReuseId,
        [](const QString &id) { return std::make_shared<LQFriendListTableViewCell>(id); });
    view()->addSubview(m_tableView);
    const auto alive = m_guard.token();
    // The token is needed here too: the table holds the header and footer, and with them these
    // callbacks, and may outlast the controller.
    m_header = std::make_shared<LQRefreshHeader>([this, alive] {
        if (alive)
            refresh();
    });
    m_tableView->addSubview(m_header);
    m_footer = std::make_shared<LQRefreshAutoFooter>([this, alive] {
        if (alive)
            requestFriendsListData();
    });
    m_footer->idleShownText = QStringLiteral("加载更多");
    m_footer->refreshingText = QStringLiteral("正在加载更多好友...");
    m_footer->noMoreDataText = QStringLiteral("没有更多好友了");
    m_tableView->addSubview(m_footer);
    m_footer->label().setFont(ui::Font::system(kFriendsListFooterFont, ui::Font::Weight::Light));
    m_footer->label().setTextColor(LQYaoYouStyle::kHintText);
}

void LQFriendsListViewController::viewDidLayoutSubviews()
{
    LQBaseViewController::viewDidLayoutSubviews();
    // A layout pass can come before viewDidLoad() has made the table.
    if (m_tableView)
        m_tableView->setFrame(view()->bounds());
}

void LQFriendsListViewController::refresh()
{
    // The rows are left alone here, so the old list stays visible while the request runs and is
    // still there if it fails.
    m_page = 0;
    requestFriendsListData();
}

void LQFriendsListViewController::requestFriendsListData()
{
    LQLoadingView::showProgressViewWithContentMessage({}, view().get());
    const auto alive = m_guard.token();
    LQZoneHttpRequest::getFriendsListWithUID(
        m_uid, QString::number(m_page),
        [this, alive](int page, int pageCount, const QVariant &users) {
            if (alive)
                loaded(page, pageCount, users.toList());
        },
        [this, alive](const QString &msg, int) {
            if (!alive)
                return;
            LQLoadingView::dismissProgressViewWithView(view().get());
            LQLog(QStringLiteral("%1->Line:%2\n%3")
                      .arg(QString::fromLatin1(Q_FUNC_INFO))
                      .arg(__LINE__)
                      .arg(msg));
            LQDialogView::showDialog(msg);
        });
}

void LQFriendsListViewController::loaded(int page, int pageCount, const QVariantList &users)
{
    LQLoadingView::dismissProgressViewWithView(view().get());
    m_header->endLQRefresh();
    // More pages are expected while the reply's page differs from the page count and brought
    // users. Page 1 with a count of 3 leaves the footer ready for another load; page 3 of 3, or a
    // reply without users, ends it.
    if (page != pageCount && !users.isEmpty()) {
        m_footer->resetNoMoreData();
        m_footer->endRefreshing();
    } else {
        m_footer->endRefreshingWithNoMoreData();
    }
    // Page 0 with users starts the list over, later pages are appended. The test reads m_page as
    // it was requested, so it has to come before m_page moves on below.
    if (m_page == 0 && !users.isEmpty())
        m_dataSource.clear();
    m_dataSource << users;
    m_tableView->reloadData();
    // Counts on from the page the reply names: after page 0 the footer asks for 1, after page 1
    // for 2. A failed request does not get here, so the next attempt asks for the same page again.
    m_page = page + 1;
}

ui::TableViewCell::Ptr LQFriendsListViewController::cellForRowAtIndexPath(
    ui::TableView &table, const ui::IndexPath &path)
{
    auto cell = std::static_pointer_cast<LQFriendListTableViewCell>(
        table.dequeueReusableCell(LQFriendListTableViewCell::kReuseId, path));
    // A row outside the list becomes an empty map, which the cell shows with empty values.
    cell->setFriend(m_dataSource.value(path.row).toMap());
    return cell;
}

void LQFriendsListViewController::didSelectRowAtIndexPath(
    ui::TableView &table, const ui::IndexPath &path)
{
    table.deselectRowAtIndexPath(path, false);
    // at() requires a valid index, unlike the value() used for the cells, hence the check.
    if (path.row < m_dataSource.size())
        LQRouter::openZone(m_dataSource.at(path.row).toMap().value("uid").toString());
}
