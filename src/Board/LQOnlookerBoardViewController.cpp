/*
 * Runs a ranking page: it asks for a board's rows, keeps them sorted by place and shows them in a
 * table with a bar for the user's own rank. A request goes from requestData or loadMoreData
 * through send, and its answer arrives in normalReply for paged boards or in myRangeReply for the
 * rows around the user. The page number and data key of one reply feed the next request, so both
 * are reset together before starting over. Callbacks hold a guard token and do nothing once the
 * page is gone.
 */
#include "LQOnlookerBoardViewController.h"

#include "LQBoardListFooter.h"
#include "LQMyRangeButton.h"
#include "LQOnlookerBoardTableViewCell.h"

#include "Font.h"
#include "LQBoardHttpHelper.h"
#include "LQCacheDataShare.h"
#include "LQDialogView.h"
#include "LQLoadingView.h"
#include "LQRefreshAutoFooter.h"
#include "LQRefreshHeader.h"
#include "LQReplyFields.h"
#include "LQRouter.h"
#include "Label.h"
#include "Log.h"
#include "NavigationController.h"
#include "Screen.h"
#include "TableView.h"

#include <algorithm>

namespace
{
constexpr qreal kOnlookerPageRowHeight = 60;
constexpr qreal kOnlookerPageTopRowHeight = 80;
constexpr qreal kOnlookerPageNarrowTopRowHeight = 70;
constexpr qreal kOnlookerPageNarrowWidth = 374;
constexpr qreal kOnlookerPageBarSlideSec = 0.35;
constexpr int kOnlookerPagePodium = 3;
constexpr double kOnlookerPageSecondsPerHour = 3600;

// Read from the store on each call, so the page keeps no copy that could grow old.
QString signedInUid()
{
    return LQCacheDataShare::shareStore()->signedInUid();
}
} // namespace

LQOnlookerBoardViewController::LQOnlookerBoardViewController(
    int type, bool isMyRange, const QString &uid)
    : m_type(type)
    , m_isMyRange(isMyRange)
    , m_uid(uid)
{
}

// The guard ends first, so that late replies and taps find their token dead. The table is shared
// and may outlive the page, so its pointers back to the page are cleared too.
LQOnlookerBoardViewController::~LQOnlookerBoardViewController()
{
    m_guard.end();
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
}

QString LQOnlookerBoardViewController::boardName(int type)
{
    switch (type) {
    case Onlooker:
        return QStringLiteral("直播围观榜");
    case Online:
        return QStringLiteral("在线奋斗榜");
    case Rich:
        return QStringLiteral("富豪排行榜");
    case Charm:
        return QStringLiteral("魅力榜");
    default:
        return {};
    }
}

// Compares numbers, not text: as text "10" would come before "9". The stable sort keeps rows with
// equal places in the order they arrived.
void LQOnlookerBoardViewController::sortByPlace(QList<std::shared_ptr<LQBoardModel>> &rows)
{
    std::stable_sort(rows.begin(), rows.end(),
        [](const auto &a, const auto &b) { return a->rankId.toInt() < b->rankId.toInt(); });
}

// The table must exist before the request goes out, because the replies reload it. Header and
// footer are made only outside my-range mode, so code that runs in both modes has to check them
// for null.
void LQOnlookerBoardViewController::viewDidLoad()
{
    LQBaseViewController::viewDidLoad();
    setTitle(m_isMyRange ? QStringLiteral("我的排名") : boardName(m_type));
    enableNavigationBackWithPopFunction(BackPop, true);
    setupTable();
    if (!m_isMyRange)
        setupRefresh();
    LQLoadingView::showProgressViewWithContentMessage({}, view().get());
    requestData();
}

void LQOnlookerBoardViewController::viewWillDisappear(bool animated)
{
    LQBaseViewController::viewWillDisappear(animated);
    if (dismissHandler)
        dismissHandler(m_shouldReloadData);
}

void LQOnlookerBoardViewController::setupTable()
{
    const QSizeF screen = ui::Screen::main().bounds().size();
    m_tableView = std::make_shared<ui::TableView>(
        QRectF(0, 0, screen.width(), screen.height() - kNavigationHeight),
        ui::TableView::Style::Plain);
    m_tableView->setShowsVerticalScrollIndicator(false);
    m_tableView->setShowsHorizontalScrollIndicator(false);
    m_tableView->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    // The identifier has to be the one used in cellForRowAtIndexPath, which relies on getting this
    // class back.
    m_tableView->registerClass<LQOnlookerBoardTableViewCell>(
        QString::fromLatin1(LQOnlookerBoardTableViewCell::kReuseId));
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    view()->addSubview(m_tableView);
}

void LQOnlookerBoardViewController::setupRefresh()
{
    const auto alive = m_guard.token();
    m_footer = LQBoardListFooter::make(*m_tableView, [this, alive] {
        if (alive)
            loadMoreData();
    });
    m_header = std::make_shared<LQRefreshHeader>([this, alive] {
        if (!alive)
            return;
        // Page 1 makes normalReply replace the rows instead of adding to them. The old rows stay
        // visible until that reply comes, and also if the request fails.
        m_page = 1;
        m_dataKey = QStringLiteral("");
        requestData();
    });
    m_tableView->addSubview(m_header);
}

void LQOnlookerBoardViewController::requestData()
{
    // The rich and charm boards are asked for the user's surroundings even outside my-range mode,
    // as send has no paged request for them. An unknown type outside my-range mode sends nothing.
    if (m_type == Rich || m_type == Charm || m_isMyRange)
        return send(true);
    if (m_type == Onlooker || m_type == Online)
        send(false);
}

void LQOnlookerBoardViewController::loadMoreData()
{
    // Only the onlooker and online boards have further pages; for the others the call is logged
    // and dropped.
    if (m_type != Onlooker && m_type != Online) {
        LQLog(
            QStringLiteral("%1->Line:%2\n参数错误").arg(QLatin1String(Q_FUNC_INFO)).arg(__LINE__));
        return;
    }
    send(false);
}

void LQOnlookerBoardViewController::send(bool nearRequest)
{
    const auto alive = m_guard.token();
    // The kind of request is captured with the callback, so a reply goes to the handler that fits
    // the request that was sent.
    const auto success = [this, alive, nearRequest](const QVariantMap &reply, int) {
        if (!alive)
            return;
        nearRequest ? myRangeReply(reply) : normalReply(reply);
    };
    const auto failure = [this, alive](const QString &msg, int) {
        if (alive)
            failed(msg);
    };
    const QString page = QString::number(m_page);
    using H = LQBoardHttpHelper;
    // The requests around the user carry the data key but no page. Rich and charm use that kind
    // whatever nearRequest says.
    switch (m_type) {
    case Onlooker:
        return nearRequest
            ? H::requestMyRangeOfOnlookerBoardWithDataKey(m_dataKey, success, failure)
            : H::requestOnlookerBoardWithdataKey(m_dataKey, page, success, failure);
    case Online:
        return nearRequest ? H::requestMyRangeOfOnlineBoardWithDataKey(m_dataKey, success, failure)
                           : H::requestOnlineBoardWithdataKey(m_dataKey, page, success, failure);
    case Rich:
        return H::requestMyRankOfRichMenBoardWithDataKey(m_dataKey, success, failure);
    case Charm:
        return H::requestMyRankOfCharmBoardWithdataKey(m_dataKey, success, failure);
    default:
        break;
    }
}

void LQOnlookerBoardViewController::appendRows(const QVariantMap &reply)
{
    // A reply without a list adds no rows. New rows go to the end first, and the sort below then
    // puts them among the rows already loaded.
    for (const QVariant &row : reply.value("ranklist").toList())
        m_dataSource << LQBaseModel::initWithJsonDict<LQBoardModel>(row);
    sortByPlace(m_dataSource);
}

void LQOnlookerBoardViewController::normalReply(const QVariantMap &reply)
{
    // Must look at m_page before it is overwritten below: here it still tells which page was asked
    // for. After a reply with page "1" it becomes 2, so the next reply is added to the rows.
    if (m_page == 1)
        m_dataSource.clear();
    LQLoadingView::dismissProgressViewWithView(view().get());
    m_myRank = LQReplyFields::text(reply, "myrank");
    m_page = LQReplyFields::text(reply, "page").toInt() + 1;
    m_dataKey = LQReplyFields::text(reply, "datakey");
    appendRows(reply);
    if (m_header->isRefreshing())
        m_header->endRefreshing();
    m_tableView->reloadData();
    // The onlooker board builds its bar anew with each reply that leaves rows in the list, so the
    // bar shows the latest rank. The online board builds it once, at the first reply with rows.
    if (m_type == Onlooker) {
        if (m_dataSource.isEmpty()) {
            LQDialogView::showDialog(kNoRanking);
        } else {
            initMyRangeBtn();
            // A rank of 0, or one that is not a number, is shown in a smaller font. This has to
            // follow initMyRangeBtn, which creates a new bar.
            if (m_myRank.toInt() == 0)
                m_myRangeBtn->rangeLabel().setFont(ui::Font::system(14));
        }
    } else if (m_isFirstLoad && !m_dataSource.isEmpty()) {
        m_isFirstLoad = false;
        initMyRangeBtn();
    }
    // Looks at this reply's list and not at all loaded rows: an empty page means the end, even
    // with many rows above it.
    if (reply.value("ranklist").toList().isEmpty()) {
        m_footer->endRefreshingWithNoMoreData();
    } else {
        m_footer->resetNoMoreData();
        m_footer->endRefreshing();
    }
}

void LQOnlookerBoardViewController::myRangeReply(const QVariantMap &reply)
{
    LQLoadingView::dismissProgressViewWithView(view().get());
    appendRows(reply);
    m_tableView->reloadData();
    initMyRangeBtn();
    const int row = myRow();
    // Scrolling comes after reloadData so that the table knows the new rows. If the user is not
    // among them, the list stays where it is.
    if (row >= 0)
        m_tableView->scrollToRowAtIndexPath(
            { 0, row }, ui::TableView::ScrollPosition::Middle, true);
    // Only the rich board takes its rank from this reply. A rank from 1 to 30 then makes a tap on
    // the bar scroll to the user's row.
    if (m_type == Rich) {
        m_myRank = LQReplyFields::text(reply, "myrank");
        m_page = LQReplyFields::text(reply, "page").toInt();
        m_dataKey = LQReplyFields::text(reply, "datakey");
    }
}

// Rows, page and data key are left alone, so the next attempt asks for the same page again. In
// my-range mode there is no header or footer to stop.
void LQOnlookerBoardViewController::failed(const QString &msg)
{
    LQLoadingView::dismissProgressViewWithView(view().get());
    if (m_header)
        if (m_header->isRefreshing())
            m_header->endRefreshing();
    if (m_footer)
        m_footer->endRefreshing();
    LQDialogView::showDialog(msg);
    LQLog(QStringLiteral("%1->Line:%2\n%3").arg(QLatin1String(Q_FUNC_INFO)).arg(__LINE__).arg(msg));
}

// Takes the old bar away first, or bars would pile up on each other. The new one starts just below
// the screen's bottom edge and slides in. It copies m_myRank at this moment, so the rank must be
// set before the call.
void LQOnlookerBoardViewController::initMyRangeBtn()
{
    if (m_myRangeBtn)
        m_myRangeBtn->removeFromSuperview();
    const QSizeF screen = ui::Screen::main().bounds().size();
    m_myRangeBtn
        = std::make_shared<LQMyRangeButton>(QRectF(0, screen.height(), screen.width(), kBarHeight),
            m_isMyRange ? boardName(m_type) : QStringLiteral("我的排名"),
            m_isMyRange ? QString() : m_myRank);
    const auto alive = m_guard.token();
    m_myRangeBtn->clickHandler = [this, alive] {
        if (alive)
            onClickMyRangeBtn();
    };
    view()->addSubview(m_myRangeBtn);
    m_myRangeBtn->slideIntoPlace(kOnlookerPageBarSlideSec);
}

// With a limit of 30, rank 12 scrolls to the user's row in either mode. Rank 31 goes back in
// my-range mode and otherwise opens the my-range page. Rank 0 goes back in my-range mode and
// otherwise does nothing.
void LQOnlookerBoardViewController::onClickMyRangeBtn()
{
    const int rank = m_myRank.toInt();
    if (rank >= 1 && rank <= kNearRankLimit)
        return slideToIndexPath();
    if (m_isMyRange)
        return popViewController();
    if (rank != 0)
        pushMyRange();
}

void LQOnlookerBoardViewController::pushMyRange()
{
    const auto alive = m_guard.token();
    // The new page gets this board's data key. The handler may be called after this page is gone,
    // hence the token.
    pushMyRange(navigationController(), m_type, m_dataKey, [this, alive](bool shouldReload) {
        if (alive && shouldReload)
            reloadData();
    });
}

void LQOnlookerBoardViewController::pushMyRange(ui::NavigationController *nav, int type,
    const QString &dataKey, std::function<void(bool shouldReload)> dismissHandler)
{
    if (!nav)
        return;
    auto near = std::make_shared<LQOnlookerBoardViewController>(type, true);
    near->setDataKey(dataKey);
    // Key and handler are set before the push, because the page sends its request as soon as its
    // view loads. Without a navigation controller nothing is created.
    near->dismissHandler = std::move(dismissHandler);
    nav->pushViewController(near, true);
}

// Gives the first match in sorted order. With nobody signed in the result is -1, so rows with an
// empty uid never count as the user's.
int LQOnlookerBoardViewController::myRow() const
{
    const QString me = signedInUid();
    for (int row = 0; row < m_dataSource.size(); ++row) {
        if (!me.isEmpty() && m_dataSource.at(row)->uid == me)
            return row;
    }
    return -1;
}

void LQOnlookerBoardViewController::slideToIndexPath()
{
    const int row = myRow();
    // The table is asked for its own row count as well, so it is never told to scroll to a row it
    // does not have.
    if (row >= 0 && row < m_tableView->numberOfRowsInSection(0))
        m_tableView->scrollToRowAtIndexPath(
            { 0, row }, ui::TableView::ScrollPosition::Middle, true);
}

void LQOnlookerBoardViewController::reloadData()
{
    // The list and the table are emptied together, so the table does not ask for rows that are no
    // longer there while the request runs.
    m_dataSource.clear();
    m_tableView->reloadData();
    LQLoadingView::showProgressViewWithContentMessage({}, view().get());
    m_page = 1;
    m_dataKey = QStringLiteral("");
    requestData();
}

ui::TableViewCell::Ptr LQOnlookerBoardViewController::cellForRowAtIndexPath(
    ui::TableView &table, const ui::IndexPath &path)
{
    auto cell = table.dequeueReusableCell(
        QString::fromLatin1(LQOnlookerBoardTableViewCell::kReuseId), path);
    // A row beyond the data gets a cell that is not filled, instead of reading past the list's
    // end.
    if (path.row >= m_dataSource.size())
        return cell;
    const LQBoardModel &row = *m_dataSource.at(path.row);
    auto &onlooker = static_cast<LQOnlookerBoardTableViewCell &>(*cell);
    // Only the first row of the onlooker and online boards carries the caption that explains the
    // number.
    const bool firstRowTip = (m_type == Onlooker || m_type == Online) && path.row == 0;
    LQOnlookerBoardTableViewCell::Fill fill { .rank = row.rankId,
        .portrait = row.face,
        .nickname = row.nickname,
        .time = row.times,
        .tip = firstRowTip,
        .number = row.score,
        .isMe = !row.uid.isEmpty() && row.uid == signedInUid(),
        .sex = row.sex.toInt(),
        .age = row.age.toInt(),
        .uid = row.uid,
        .level = row.level,
        .lev = row.lev };
    // Rich borrows the onlooker form and charm the online form. Their fills have no tip, so that
    // form's caption stays hidden.
    switch (m_type) {
    case Onlooker:
    case Rich:
        onlooker.setupOnlookerBoard(fill);
        break;
    case Online:
        // The score counts seconds and is shown in hours with one decimal: 5400 / 3600 gives
        // "1.5". The divisor is a double, so the fraction is kept.
        fill.number
            = QString::asprintf("%.1f", row.score.toLongLong() / kOnlookerPageSecondsPerHour);
        onlooker.setupOnlineBoard(fill);
        break;
    case Charm:
        onlooker.setupOnlineBoard(fill);
        break;
    default:
        break;
    }
    return cell;
}

qreal LQOnlookerBoardViewController::heightForRowAtIndexPath(
    ui::TableView &, const ui::IndexPath &path)
{
    // Uses the same limit of 3 as the cell's own podium test, so rows in the TOP style are the
    // taller ones. They get 80, or 70 on screens narrower than 374.
    if (path.row >= m_dataSource.size()
        || m_dataSource.at(path.row)->rankId.toInt() > kOnlookerPagePodium)
        return kOnlookerPageRowHeight;
    return ui::Screen::main().bounds().width() < kOnlookerPageNarrowWidth
        ? kOnlookerPageNarrowTopRowHeight
        : kOnlookerPageTopRowHeight;
}

void LQOnlookerBoardViewController::didSelectRowAtIndexPath(
    ui::TableView &table, const ui::IndexPath &path)
{
    table.deselectRowAtIndexPath(path, true);
    const auto *cell
        = dynamic_cast<LQOnlookerBoardTableViewCell *>(table.cellForRowAtIndexPath(path).get());
    // Takes the uid from the cell on screen, which is the user the row really shows. The data is
    // used only when the table has no such cell, and a row beyond it gives an empty uid.
    const QString uid = cell
        ? cell->uid()
        : (path.row < m_dataSource.size() ? m_dataSource.at(path.row)->uid : QString());
    // When the chosen user is the one the page was opened with, going back replaces opening the
    // zone again. An empty m_uid turns this off.
    if (!m_uid.isEmpty() && uid == m_uid)
        return popViewController();
    LQRouter::openZone(uid);
}
