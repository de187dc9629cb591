/*
 * Runs the message page, which serves either the official messages or the notifications depending
 * on isNotifications(). Stored records are read from the database, filtered by shownRows into
 * m_dataSource, and drawn by the cell class that the cardKinds table assigns to each row kind. A
 * refresh notification repeats that whole path and scrolls to the newest card. Taps on rows, links
 * and card buttons lead to a pushed screen and then to reportOpened.
 */
#include "LQOfficialViewController.h"

#include "LQGiftViewController.h"
#include "LQNotificationLiveEndTableViewCell.h"
#include "LQNotificationOnlineLevelTableViewCell.h"
#include "LQNotificationRankChangeTableViewCell.h"
#include "LQNotificationRechargeTableViewCell.h"
#include "LQNotificationRichLevelTableViewCell.h"
#include "LQNotificationRuardChangeTableViewCell.h"
#include "LQOfficialHttpRequest.h"
#include "LQOfficialImageTableViewCell.h"
#include "LQOfficialMultiLineTableViewCell.h"
#include "LQOfficialSingleLineTableViewCell.h"
#include "LQOfficialTimeTableViewCell.h"
#include "LQOfficialUpdateTableViewCell.h"
#include "LQRouter.h"
#include "LQWebViewController.h"
#include "LQYaoXinDBOperate.h"
#include "LQYaoXinStyle.h"
#include "Log.h"
#include "NavigationController.h"
#include "Settings.h"
#include "TableView.h"

#include <QUrl>

namespace
{

using Kind = LQOfficialMessageModel::RowKind;

constexpr int kRankCharm = 8;
const QString kProductWord = QStringLiteral("耀耀");

// One registered card kind: its reuse id (= class name), how to make it and
// how high a record's row is.
struct CardKind {
    Kind kind;
    QString reuseId;
    std::function<ui::TableViewCell::Ptr(const QString &)> make;
    std::function<qreal(const LQOfficialMessageModel &)> height;
};

// Turns a cell class into a table entry. The class needs a kReuseId, a constructor taking the
// reuse id and a static getHeightWithModel, which lets a row be measured without making a cell.
template <class Cell> CardKind cardKind(Kind kind)
{
    return { kind, Cell::kReuseId, [](const QString &id) { return std::make_shared<Cell>(id); },
        [](const LQOfficialMessageModel &model) { return Cell::getHeightWithModel(model); } };
}

// The one place where a row kind is tied to its cell; registration, heights and cell creation all
// read it. The list is built on the first call and not changed afterwards, so pointers into it
// stay valid.
const std::vector<CardKind> &cardKinds()
{
    static const std::vector<CardKind> kinds {
        cardKind<LQOfficialTimeTableViewCell>(Kind::Time),
        cardKind<LQOfficialMultiLineTableViewCell>(Kind::MultiLine),
        cardKind<LQOfficialSingleLineTableViewCell>(Kind::SingleLine),
        cardKind<LQOfficialImageTableViewCell>(Kind::Image),
        cardKind<LQOfficialUpdateTableViewCell>(Kind::Update),
        cardKind<LQNotificationRechargeTableViewCell>(Kind::Recharge),
        cardKind<LQNotificationRuardChangeTableViewCell>(Kind::GuardChange),
        cardKind<LQNotificationLiveEndTableViewCell>(Kind::LiveEnd),
        cardKind<LQNotificationRankChangeTableViewCell>(Kind::RankChange),
        cardKind<LQNotificationRichLevelTableViewCell>(Kind::RichLevel),
        cardKind<LQNotificationOnlineLevelTableViewCell>(Kind::OnlineLevel),
    };
    return kinds;
}

// Gives null for a kind without an entry. Callers must check: the height then becomes 0 and the
// cell a blank one.
const CardKind *cardKindOf(Kind kind)
{
    for (const CardKind &card : cardKinds()) {
        if (card.kind == kind)
            return &card;
    }
    return nullptr;
}

} // namespace

LQOfficialViewController::LQOfficialViewController() = default;

void LQOfficialViewController::viewDidLoad()
{
    LQBaseViewController::viewDidLoad();
    // Has to run before getDataSource, which uses the table made here.
    initView();
    getDataSource();
}

void LQOfficialViewController::initView()
{
    setTitle((isNotifications() ? QStringLiteral("%1通知") : QStringLiteral("%1官方"))
                 .arg(kProductWord));
    enableNavigationBackWithPopFunction(BackPop, true);
    m_tableView = std::make_shared<ui::TableView>(view()->bounds(), ui::TableView::Style::Plain);
    m_tableView->setAutoresizingMask(ui::View::FlexibleWidth | ui::View::FlexibleHeight);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    m_tableView->setTableFooterView(std::make_shared<ui::View>());
    m_tableView->setBackgroundColor(LQYaoXinStyle::kListBackground);
    // Each reuse id must be registered before the first reload, because cellForRowAtIndexPath
    // dequeues by that id.
    for (const CardKind &card : cardKinds())
        m_tableView->registerClass(card.reuseId, card.make);
    view()->addSubview(m_tableView);
    observeNotification(isNotifications() ? QStringLiteral("NotificationMessageRefresh")
                                          : QStringLiteral("OfficialMessageRefresh"),
        [this](const LQNotification &) { getDataSource(); });
}

// Relies on a time record being stored directly before its card. For example Time, MultiLine,
// Time, Empty, Time, Image becomes Time, MultiLine, Time, Image: the second time row goes because
// an Empty record follows it.
LQOfficialMessageList LQOfficialViewController::shownRows(const LQOfficialMessageList &stored)
{
    // A kind this page does not draw gets no row, and no time row above it.
    LQOfficialMessageList shown;
    for (qsizetype i = 0; i < stored.size(); ++i) {
        const Kind kind = stored.at(i)->rowKind();
        if (kind == Kind::Empty)
            continue;
        // The end of the list counts as Empty, so a time record in last place is dropped too.
        const Kind next = i + 1 < stored.size() ? stored.at(i + 1)->rowKind() : Kind::Empty;
        if (kind == Kind::Time && (next == Kind::Empty || next == Kind::Time))
            continue;
        shown << stored.at(i);
    }
    return shown;
}

void LQOfficialViewController::getDataSource()
{
    // The rows are replaced before reloadData, since the table's callbacks index straight into
    // m_dataSource.
    m_dataSource = shownRows(
        LQOfficialDBOperate::selectOfficialMessageTableWithMsgType(QString::number(m_msgType)));
    m_tableView->reloadData();
    scrollToNewest(true);
}

void LQOfficialViewController::scrollToNewest(bool animated)
{
    // Brings the bounds and content size up to date before they are read. With content 1500 high
    // in an 800 point table the offset is 700; with content 500 it would be -300 and is held at 0.
    m_tableView->layoutIfNeeded();
    m_scrolledForHeight = m_tableView->bounds().height();
    // The newest card ends at the bottom; a list shorter than the screen stays at the top.
    const qreal bottom = m_tableView->contentSize().height() - m_scrolledForHeight;
    m_tableView->setContentOffset(QPointF(0, std::max<qreal>(0, bottom)), animated);
}

void LQOfficialViewController::viewDidLayoutSubviews()
{
    LQBaseViewController::viewDidLayoutSubviews();
    // Loaded before the screen had its final height: the newest card goes to the new bottom.
    if (m_tableView && m_tableView->bounds().height() != m_scrolledForHeight)
        scrollToNewest(false);
}

qreal LQOfficialViewController::getCellHeightWithModel(const LQOfficialMessageModel &model)
{
    const CardKind *card = cardKindOf(model.rowKind());
    return card ? card->height(model) : 0;
}

ui::TableViewCell::Ptr LQOfficialViewController::cellForRowAtIndexPath(
    ui::TableView &table, const ui::IndexPath &path)
{
    const LQOfficialMessagePtr &record = m_dataSource.at(path.row);
    const CardKind *card = cardKindOf(record->rowKind());
    if (!card)
        return std::make_shared<ui::TableViewCell>();
    auto cell = table.dequeueReusableCell(card->reuseId, path);
    if (auto *official = dynamic_cast<LQOfficialCardCell *>(cell.get()))
        official->setDataWithModel(*record);
    // Set at every fill, because the blocks capture the record: a reused cell would otherwise act
    // on the message it showed before.
    setCallbacks(*cell, record);
    return cell;
}

// The blocks hold a copy of the record's pointer and not a row index, so rows moving in a refresh
// cannot send a button to another message. A cell of any other class is left as it is.
void LQOfficialViewController::setCallbacks(
    ui::TableViewCell &cell, const LQOfficialMessagePtr &record)
{
    auto link = [this, record](const QString &text) { openWebPage(text, *record, false); };
    if (auto *single = dynamic_cast<LQOfficialSingleLineTableViewCell *>(&cell)) {
        single->clickedOnLinkBlock = link;
    } else if (auto *image = dynamic_cast<LQOfficialImageTableViewCell *>(&cell)) {
        image->clickedOnLinkBlock = link;
    } else if (auto *update = dynamic_cast<LQOfficialUpdateTableViewCell *>(&cell)) {
        update->clickUpdateButtonBlock = [this, record] {
            // The address comes from the settings, yet takes the same path as a link: if it is
            // empty, no page opens and nothing is reported.
            openWebPage(platform::Settings::shared().value("app-store-url"), *record, false);
        };
    } else if (auto *liveEnd = dynamic_cast<LQNotificationLiveEndTableViewCell *>(&cell)) {
        liveEnd->clickButtonBlock = [this, record] {
            pushScreen(std::make_shared<LQGiftViewController>());
            reportOpened(*record);
        };
    } else if (auto *rank = dynamic_cast<LQNotificationRankChangeTableViewCell *>(&cell)) {
        // Both rank notices share one cell class, so the record's type picks the board: 8 opens
        // the charm board, any other value the second one.
        const bool charm = LQOfficialMessageModel::integerValue(record->type) == kRankCharm;
        rank->clickButtonBlock = [this, record, charm] {
            if (charm) {
                LQLog(QStringLiteral("--->点击魅力排行榜"));
                LQRouter::openCharmYesterdayBoard();
            } else {
                LQLog(QStringLiteral("--->点击富豪排行榜"));
                LQRouter::openBoard(0, userid());
            }
            reportOpened(*record);
        };
    }
}

qreal LQOfficialViewController::heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &path)
{
    return getCellHeightWithModel(*m_dataSource.at(path.row));
}

void LQOfficialViewController::didSelectRowAtIndexPath(
    ui::TableView &table, const ui::IndexPath &path)
{
    table.deselectRowAtIndexPath(path, true);
    const LQOfficialMessagePtr record = m_dataSource.at(path.row);
    // A row without an address is just deselected and logged.
    if (!record->url.isEmpty())
        openWebPage(record->url, *record, true);
    LQLog(QStringLiteral("--->点击响应"));
}

QString LQOfficialViewController::openableAddress(const QString &link)
{
    QString address = link.trimmed();
    if (address.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        address.prepend(QLatin1String("http://"));
    // Strict mode makes malformed text invalid instead of letting QUrl repair it, so an address
    // with a space inside is refused.
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != "http" && scheme != "https") || url.host().isEmpty())
        return {};
    return address;
}

// The common way to a web page for links, the update button and rows. A refused address returns
// early, so it is neither pushed nor reported. The share button and the source mark are set for
// row taps alone.
void LQOfficialViewController::openWebPage(
    const QString &link, const LQOfficialMessageModel &record, bool fromRow)
{
    const QString address = openableAddress(link);
    if (address.isEmpty()) {
        LQLog(QStringLiteral("--->不是可打开的网页地址, 不打开"));
        return;
    }
    auto web = std::make_shared<LQWebViewController>();
    web->setWebUrlString(address);
    if (fromRow) {
        web->setShouldShowShareBtn(true);
        web->setFrom(kShareFrom);
    }
    pushScreen(web);
    reportOpened(record);
}

// Does nothing when the page is not inside a navigation controller.
void LQOfficialViewController::pushScreen(ui::ViewController::Ptr screen)
{
    if (ui::NavigationController *nav = navigationController())
        nav->pushViewController(std::move(screen), true);
}

void LQOfficialViewController::reportOpened(const LQOfficialMessageModel &record)
{
    // A record without a push id has nothing to be counted under, so no request is made.
    if (!record.pushid.isEmpty())
        LQOfficialHttpRequest::doPushMessageStaticsWithPushId(record.pushid, kOpenedStatistics);
}

// Sets this page's unread count to 0 on leaving, not on opening, so messages that arrived while it
// was shown are covered as well. The key must follow the same isNotifications() choice as the
// title and the refresh notification.
void LQOfficialViewController::viewWillDisappear(bool animated)
{
    LQBaseViewController::viewWillDisappear(animated);
    LQYaoXinDBOperate::updateUnreadToYaoXinInfosTableWithTypeId(isNotifications()
            ? QStringLiteral("NotificationMessage")
            : QStringLiteral("OfficialMessage"),
        0);
}
