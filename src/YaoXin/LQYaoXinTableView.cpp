#include "LQYaoXinTableView.h"

#include "LQBadgeCounts.h"
#include "LQBarChatTableViewCell.h"
#include "LQDBManager.h"
#include "LQEmptyView.h"
#include "LQGiftViewController.h"
#include "LQNewSingleChatTableViewCell.h"
#include "LQNotificationCenter.h"
#include "LQOfficialDBOperate.h"
#include "LQOfficialViewController.h"
#include "LQRecommandController.h"
#include "LQRefreshHeader.h"
#include "LQRouter.h"
#include "LQSingleChatDBOperate.h"
#include "LQSingleChatTableViewCell.h"
#include "LQUnreadBadge.h"
#include "LQUserDefaultsStore.h"
#include "LQYaoXinRowKind.h"
#include "LQYaoXinStyle.h"
#include "NavigationController.h"
#include "Screen.h"
#include "SearchBar.h"

namespace
{
constexpr qreal kTabBarHeight = 49;
constexpr qreal kNavigationHeight = 64;
constexpr qreal kEmptyViewGap = 5;

// A row of a kind the list does not draw: an empty row of the list's height.
class LQYaoXinPlainCell : public ui::TableViewCell
{
public:
    using ui::TableViewCell::TableViewCell;
};
} // namespace

LQYaoXinTableView::LQYaoXinTableView(const QRectF &frame)
    : ui::TableView(frame, Style::Plain)
{
    setBackgroundColor(LQYaoXinStyle::kListBackground);
    setShowsVerticalScrollIndicator(false);
    setShowsHorizontalScrollIndicator(false);
    setTableFooterView(std::make_shared<ui::View>());
    setSeparatorStyle(SeparatorStyle::None);
    m_header = std::make_shared<LQRefreshHeader>([this] {
        initData();
        m_header->endRefreshing();
    });
    addSubview(m_header);
    m_searchBar
        = std::make_shared<ui::SearchBar>(QRectF(0, 0, frame.width(), ui::SearchBar::kHeight));
    m_searchBar->setPlaceholder(QStringLiteral("搜索"));
    m_searchBar->setBarTintColor(LQYaoXinStyle::kListBackground);
    m_searchBar->setDelegate(this);
    setTableHeaderView(m_searchBar);
    setDelegate(this);
    setDataSource(this);
    registerClass(LQYaoXinRows::kSingleCell,
        [](const QString &id) { return std::make_shared<LQSingleChatTableViewCell>(id); });
    registerClass(LQYaoXinRows::kNewSingleCell,
        [](const QString &id) { return std::make_shared<LQNewSingleChatTableViewCell>(id); });
    registerClass(LQYaoXinRows::kVevOzevCell,
        [](const QString &id) { return std::make_shared<LQBarChatTableViewCell>(id); });
    initData();
    initNoti();
}

LQYaoXinTableView::~LQYaoXinTableView()
{
    LQNotificationCenter::removeNotificationWithObserver(this);
}

void LQYaoXinTableView::initNoti()
{
    LQNotificationCenter::addNotificationWithObserver(
        this, QStringLiteral("YaoXinRefresh"), [this](const LQNotification &) { yaoXinRefresh(); });
    LQNotificationCenter::addNotificationWithObserver(this,
        QStringLiteral("YaoXinRefreshAnimation"),
        [this](const LQNotification &) { yaoXinRefreshWithHeaderAnimation(); });
}

void LQYaoXinTableView::initData()
{
    // The rows the user has scrolled through stay on the list.
    const int rows = qMax(kPageRows, int(m_dataArray.size()));
    LQYaoXinList page;
    StoredUnread unread;
    // The rows, their counts and the total's parts cross the database queue once.
    LQDBManager::executeReadsOnQueue([&] {
        page = LQYaoXinDBOperate::selectYaoXinInfosTable(0, rows);
        unread = readUnread();
    });
    m_dataArray = std::move(page);
    m_mayHaveMore = m_dataArray.size() == rows;
    if (m_dataArray.isEmpty()) {
        const QSizeF screen = ui::Screen::main().bounds().size();
        m_emptyView = std::make_shared<LQEmptyView>(QRectF(0, 0, screen.width(),
            screen.height() - kNavigationHeight - kTabBarHeight - kEmptyViewGap));
        setTableFooterView(m_emptyView);
    } else {
        m_emptyView.reset();
        setTableFooterView(nullptr);
    }
    reloadData();
    postUnread(unread);
}

void LQYaoXinTableView::loadNextPage()
{
    if (!m_mayHaveMore)
        return;
    const LQYaoXinList page
        = LQYaoXinDBOperate::selectYaoXinInfosTable(int(m_dataArray.size()), kPageRows);
    m_mayHaveMore = page.size() == kPageRows;
    if (page.isEmpty())
        return;
    m_dataArray += page;
    reloadData();
}

void LQYaoXinTableView::scrollViewDidScroll(ui::ScrollView &)
{
    // The next page is read while a screen of rows is still ahead.
    if (contentOffset().y() + 2 * bounds().height() >= contentSize().height())
        loadNextPage();
}

LQYaoXinTableView::StoredUnread LQYaoXinTableView::readUnread()
{
    return { .chats = LQYaoXinDBOperate::selectChatUnreadTotal(LQUnreadBadge::kMostCounted),
        .countedRows = LQYaoXinDBOperate::selectYaoXinInfosOfKinds(
            { LQYaoXinRows::prefixOf(LQYaoXinRowKind::GiftAward),
                LQYaoXinRows::prefixOf(LQYaoXinRowKind::FriendRequest) }) };
}

void LQYaoXinTableView::postUnread(const StoredUnread &stored)
{
    // Gift awards and friend requests count what their rows show: the user's counters.
    qint64 total = stored.chats;
    for (const LQYaoXinPtr &row : stored.countedRows) {
        total += LQYaoXinRows::unreadValue(
            LQYaoXinRows::kindOf(row->typeId) == LQYaoXinRowKind::GiftAward
                ? LQYaoXinRows::giftAwardCount()
                : LQYaoXinRows::friendRequestCount());
    }
    total = qMin(total, LQUnreadBadge::kMostCounted);
    LQNotificationCenter::sendNotificationWithName(QStringLiteral("TabbbarUnreadCount"), total);
}

void LQYaoXinTableView::yaoXinRefreshWithHeaderAnimation()
{
    m_header->beginRefreshing();
    initData();
}

void LQYaoXinTableView::searchBtnClick()
{
    auto *owner = owningController<ui::ViewController>();
    if (ui::NavigationController *nav = owner ? owner->navigationController() : nullptr)
        LQRouter::openLocalSearch(*nav);
}

// The bar is a door: the search screen takes the typing.
bool LQYaoXinTableView::searchBarShouldBeginEditing(ui::SearchBar &)
{
    searchBtnClick();
    return false;
}

int LQYaoXinTableView::numberOfRowsInSection(ui::TableView &, int)
{
    return int(m_dataArray.size());
}

// A reload hands each conversation the cell that showed it: refilled with
// what it shows already, its texts are not measured again.
QString LQYaoXinTableView::identityForRowAtIndexPath(ui::TableView &, const ui::IndexPath &path)
{
    return path.row < m_dataArray.size() ? m_dataArray.at(path.row)->typeId : QString();
}

qreal LQYaoXinTableView::heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &)
{
    return LQYaoXinStyle::kConversationRowHeight;
}

ui::TableViewCell::Ptr LQYaoXinTableView::cellForRowAtIndexPath(
    ui::TableView &, const ui::IndexPath &path)
{
    const LQYaoXinPtr &row = m_dataArray.at(path.row);
    const QString identifier = LQYaoXinRows::reuseIdentifier(*row);
    if (identifier.isEmpty())
        return std::make_shared<LQYaoXinPlainCell>();
    ui::TableViewCell::Ptr cell = dequeueReusableCell(identifier, path);
    if (auto *single = dynamic_cast<LQSingleChatTableViewCell *>(cell.get()))
        single->setModel(row);
    else if (auto *chat = dynamic_cast<LQNewSingleChatTableViewCell *>(cell.get()))
        chat->setModel(row);
    else if (auto *room = dynamic_cast<LQBarChatTableViewCell *>(cell.get()))
        room->setModel(row);
    return cell;
}

void LQYaoXinTableView::didSelectRowAtIndexPath(ui::TableView &, const ui::IndexPath &path)
{
    deselectRowAtIndexPath(path, true);
    if (path.row >= 0 && path.row < m_dataArray.size())
        open(*m_dataArray.at(path.row));
}

void LQYaoXinTableView::open(const LQYaoXinModel &row)
{
    auto *owner = owningController<ui::ViewController>();
    ui::NavigationController *nav = owner ? owner->navigationController() : nullptr;
    switch (LQYaoXinRows::kindOf(row.typeId)) {
    case LQYaoXinRowKind::SingleChat:
        LQRouter::openChat(row.uid, LQYaoXinRows::peerName(row));
        break;
    case LQYaoXinRowKind::GiftAward:
        if (nav)
            nav->pushViewController(std::make_shared<LQGiftViewController>(), true);
        break;
    case LQYaoXinRowKind::FriendRequest:
        if (nav)
            LQRouter::openFriendApplications(*nav);
        break;
    case LQYaoXinRowKind::OfficialMessage:
    case LQYaoXinRowKind::NotificationMessage:
        if (nav) {
            auto official = std::make_shared<LQOfficialViewController>();
            official->setMsgType(
                LQYaoXinRows::kindOf(row.typeId) == LQYaoXinRowKind::NotificationMessage ? 1 : 0);
            nav->pushViewController(official, true);
        }
        break;
    case LQYaoXinRowKind::RecommendAnchor:
        if (owner)
            owner->presentViewController(std::make_shared<ui::NavigationController>(
                                             std::make_shared<LQRecommandController>()),
                true);
        break;
    case LQYaoXinRowKind::VevOzevChat:
    case LQYaoXinRowKind::Other:
        break;
    }
}

void LQYaoXinTableView::commitEditingStyle(
    ui::TableView &, ui::TableViewCell::EditingStyle, const ui::IndexPath &path)
{
    deleteRow(path.row);
}

void LQYaoXinTableView::deleteRow(int row)
{
    closeSwipe(true);
    if (row < 0 || row >= m_dataArray.size())
        return;
    const LQYaoXinPtr model = m_dataArray.at(row);
    if (LQYaoXinRows::kindOf(model->typeId) == LQYaoXinRowKind::VevOzevChat) {
        if (LQYaoXinDBOperate::updateDeleteStatusToYaoXinInfosTableWithTypeId(model->typeId, true))
            removeShownRow(row);
    } else {
        if (LQYaoXinDBOperate::deleteYaoXinInfosWithWhereDict({ { "typeId", model->typeId } }))
            removeShownRow(row);
        // Kept as the list always did it: the clean-up runs even when the row stayed.
        cleanUpAfterDeleting(*model);
    }
    std::erase_if(m_reloads, [](const platform::TimerHandle &handle) { return !handle.active(); });
    m_reloads.push_back(
        platform::RunLoop::main().after(kReloadAfterDeleteMs, [this] { initData(); }));
}

void LQYaoXinTableView::removeShownRow(int row)
{
    m_dataArray.removeAt(row);
    deleteRows({ ui::IndexPath { 0, row } }, RowAnimation::Fade);
}

void LQYaoXinTableView::cleanUpAfterDeleting(const LQYaoXinModel &row)
{
    switch (LQYaoXinRows::kindOf(row.typeId)) {
    case LQYaoXinRowKind::SingleChat:
        // Only a decimal uid names a chat table; anything else touches none (and logs).
        LQSingleChatDBOperate::deleteSingleChatMessageWithFid(row.uid);
        break;
    case LQYaoXinRowKind::GiftAward:
        LQUserDefaultsStore::addUserDefaultsWithKey(
            LQBadgeCounts::giftAwardCountKey(LQYaoXinRows::signedInUid()), QStringLiteral("0"));
        break;
    case LQYaoXinRowKind::OfficialMessage:
        LQOfficialDBOperate::deleteAllOfficialMessageTableDataWithMsgType(QStringLiteral("0"));
        break;
    case LQYaoXinRowKind::NotificationMessage:
        LQOfficialDBOperate::deleteAllOfficialMessageTableDataWithMsgType(QStringLiteral("1"));
        break;
    default:
        break;
    }
}
