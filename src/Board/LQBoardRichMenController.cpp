/*
 * Runs one of three pages chosen by the table type, which decides what is built in viewDidLoad and
 * what loadData asks for. Replies pass a lifetime check, wait in m_early while there is no view,
 * and then reach the loaded or failed methods. On the guard board these fill m_dataModels, which
 * feeds the header, the rows and the empty view, while m_page names the next page to ask for. On
 * the rich board they carry only the user's rank and the data key; the list is a view of its own.
 */
#include "LQBoardRichMenController.h"

#include "LQBoardEmptyView.h"
#include "LQBoardHeaderView.h"
#include "LQBoardListFooter.h"
#include "LQBoardPlaceText.h"
#include "LQBoardRichTableCell.h"
#include "LQBoardStyle.h"
#include "LQMyRangeButton.h"
#include "LQOnlookerBoardViewController.h"
#include "LQVevOzevRichBoardView.h"

#include "Font.h"
#include "ImageView.h"
#include "LQBoardHttpHelper.h"
#include "LQDialogView.h"
#include "LQLoadingView.h"
#include "LQRefreshAutoFooter.h"
#include "LQRefreshHeader.h"
#include "LQReplyFields.h"
#include "LQRouter.h"
#include "LQSexAgeButton.h"
#include "Label.h"
#include "NavigationController.h"
#include "Screen.h"
#include "TableView.h"

namespace
{
constexpr qreal kRichPageBarSlideSec = 0.35;
constexpr qreal kRichPageTopRowHeight = 84;
constexpr qreal kRichPageRowHeight = 70;
constexpr qreal kRichPageRoomsTop = 3;
// The last rank that a tap on the bar looks for in the list itself; a lower place opens another
// page.
constexpr int kRichPageNearLimit = 30;
} // namespace

// The followed rooms are not loaded here because their load function is set only when viewDidLoad
// builds them.
LQBoardRichMenController::LQBoardRichMenController(int tableType, const QString &uid)
    : m_tableType(tableType)
    , m_zoneUserId(uid)
{
    if (m_tableType != FollowedRooms)
        loadData();
}

// The table holds plain pointers to this page as data source and delegate and may outlive it while
// another owner keeps it, so both are cleared. Ending the guard first turns away replies and taps
// that arrive late.
LQBoardRichMenController::~LQBoardRichMenController()
{
    m_guard.end();
    if (m_tableview) {
        m_tableview->setDataSource(nullptr);
        m_tableview->setDelegate(nullptr);
    }
}

void LQBoardRichMenController::viewDidLoad()
{
    LQBaseViewController::viewDidLoad();
    enableNavigationBackWithPopFunction(BackPop, true);
    m_size = LQBoardPlaceText::scale();
    m_isFirstLoad = true;
    if (m_tableType == RichBoard)
        initTableView();
    else
        initTable();
    initMyButton();
    LQLoadingView::showProgressViewWithContentMessage({}, view().get());
    if (m_tableType == FollowedRooms)
        setTitle(QStringLiteral("关注的包房"));
    // Kept replies run last because they use the bar, header, footer and table built above, and
    // because they must dismiss the progress view just shown. The list is moved out first, so each
    // reply is applied once.
    const auto early = std::move(m_early);
    m_early.clear();
    for (const auto &apply : early)
        apply();
}

// Coming back to the followed rooms loads them again. The first appearance is skipped, since
// m_isFirstLoad stays true until the page has disappeared once; on the other boards the load
// function is empty and nothing happens.
void LQBoardRichMenController::viewWillAppear(bool animated)
{
    LQBaseViewController::viewWillAppear(animated);
    if (!m_isFirstLoad && m_followed.load)
        m_followed.load(m_zoneUserId, kPageSize, true);
}

void LQBoardRichMenController::viewWillDisappear(bool animated)
{
    LQBaseViewController::viewWillDisappear(animated);
    m_isFirstLoad = false;
}

void LQBoardRichMenController::loadData()
{
    switch (m_tableType) {
    case RichBoard:
        return loadRichMenDataWithPageSize(kPageSize);
    case GuardBoard:
        return loadGuiRenGuardDataWithPageSize(kPageSize);
    case FollowedRooms:
        if (m_followed.load)
            m_followed.load(m_zoneUserId, kPageSize, false);
        return;
    default:
        return;
    }
}

void LQBoardRichMenController::loadRichMenDataWithPageSize(int)
{
    const auto alive = m_guard.token();
    LQBoardHttpHelper::requestRichMenBoardWithdataKey(
        m_datakey, m_page,
        [this, alive](const QVariantMap &reply, int) {
            // The token is tested before any member is touched, because the page may be gone by
            // the time the reply comes.
            if (!alive)
                return;
            // The kept call needs no token of its own: m_early belongs to this page and is run
            // only from viewDidLoad.
            if (!isViewLoaded())
                return m_early.push_back([this, reply] { richLoaded(reply); });
            richLoaded(reply);
        },
        [this, alive](const QString &msg, int) {
            if (!alive)
                return;
            if (!isViewLoaded())
                return m_early.push_back([this, msg] { richFailed(msg); });
            richFailed(msg);
        });
}

// Needs the rank bar, so it must not run before viewDidLoad has made it. The data key is kept for
// later requests and for the page that onClickMyRangeBtn opens.
void LQBoardRichMenController::richLoaded(const QVariantMap &reply)
{
    m_myRank = LQReplyFields::text(reply, "myrank");
    m_datakey = LQReplyFields::text(reply, "datakey");
    m_rankButton->setupTitle(QStringLiteral("我的排名"), m_myRank);
    LQLoadingView::dismissProgressViewWithView(view().get());
    slideUpBar();
}

void LQBoardRichMenController::richFailed(const QString &msg)
{
    LQLoadingView::dismissProgressViewWithView(view().get());
    LQDialogView::showDialog(msg);
}

void LQBoardRichMenController::loadGuiRenGuardDataWithPageSize(int)
{
    const auto alive = m_guard.token();
    // The page number is fixed at the time of asking, since a pull to refresh can set m_page back
    // to 1 before this reply arrives.
    const int requestPage = m_page.toInt();
    LQBoardHttpHelper::requestWatchMenBoardWithUID(
        m_zoneUserId, m_page,
        [this, alive, requestPage](const LQBoardHttpHelper::Rows &rows, int) {
            if (!alive)
                return;
            if (!isViewLoaded())
                return m_early.push_back(
                    [this, requestPage, rows] { guardLoaded(requestPage, rows); });
            guardLoaded(requestPage, rows);
        },
        [this, alive](const QString &msg, int code) {
            if (!alive)
                return;
            if (!isViewLoaded())
                return m_early.push_back([this, msg, code] { guardFailed(msg, code); });
            guardFailed(msg, code);
        });
}

// Page 1 replaces the list and later pages add to it. A full page moves m_page on: 30 rows for
// page 2 make it "3". With 12 rows the footer shows the end and m_page stays. If the total is
// exactly 30, one more request is needed to find the end.
void LQBoardRichMenController::guardLoaded(
    int requestPage, const QList<std::shared_ptr<LQBoardModel>> &rows)
{
    if (requestPage == 1)
        m_dataModels.clear();
    m_dataModels << rows;
    LQLoadingView::dismissProgressViewWithView(view().get());
    // Called after the rows are added, because it decides by m_dataModels whether the empty view
    // is put up or taken down.
    addEmptyView();
    if (!m_dataModels.isEmpty()) {
        m_headerView->setIndexBoardType(GuardBoard, m_dataModels.first());
        m_headerView->name().setHidden(false);
        m_headerView->sexButton().setHidden(false);
    }
    // A server may send more than a page: the next page follows all the same,
    // so the same page is never asked twice.
    if (rows.size() >= kPageSize) {
        m_footer->resetNoMoreData();
        m_footer->endRefreshing();
        m_page = QString::number(requestPage + 1);
    } else {
        m_footer->endRefreshingWithNoMoreData();
    }
    m_tableview->reloadData();
    if (m_header->isRefreshing())
        m_header->endRefreshing();
}

// Either the header or the footer may have started the request, so whichever is spinning is
// stopped. The page number stays as it was, and the next try asks for the same page.
void LQBoardRichMenController::guardFailed(const QString &msg, int code)
{
    if (m_header->isRefreshing())
        m_header->endRefreshing();
    if (m_footer->isRefreshing())
        m_footer->endRefreshing();
    LQLoadingView::dismissProgressViewWithView(view().get());
    // This code means no rows rather than an error, so no dialog appears. The empty view still
    // depends on the rows held: with earlier pages loaded, the list stays.
    if (code == kEmptyCode)
        addEmptyView();
    else
        LQDialogView::showDialog(msg);
}

ui::View *LQBoardRichMenController::emptyView() const
{
    return m_tableview ? m_tableview->viewWithTag(LQBoardEmptyView::kTag) : nullptr;
}

// Brings the header and the empty view in line with m_dataModels and can be called repeatedly: the
// lookup by tag prevents a second empty view. The view starts below the header, so a screen 667
// high leaves it 417.
void LQBoardRichMenController::addEmptyView()
{
    if (m_dataModels.isEmpty()) {
        m_headerView->headerIcon().setImage(
            ui::Image::named(QStringLiteral("icon_board_watchmen_empty")));
        m_headerView->name().setHidden(true);
        m_headerView->sexButton().setHidden(true);
        if (!emptyView()) {
            const QSizeF screen = ui::Screen::main().bounds().size();
            m_tableview->addSubview(std::make_shared<LQBoardEmptyView>(
                QRectF(0, kHeaderHeight, screen.width(), screen.height() - kHeaderHeight)));
        }
        return;
    }
    if (ui::View *empty = emptyView())
        empty->removeFromSuperview();
    m_headerView->name().setHidden(false);
    m_headerView->sexButton().setHidden(false);
}

void LQBoardRichMenController::initTableView()
{
    const QSizeF screen = ui::Screen::main().bounds().size();
    m_tableView = std::make_shared<LQVevOzevRichBoardView>(
        QRectF(0, 0, screen.width(), screen.height() - kNavigationHeight), 1);
    view()->addSubview(m_tableView);
    setTitle(QStringLiteral("富豪榜"));
    const auto alive = m_guard.token();
    m_tableView->didLoadMyRank = [this, alive](const QString &rank) {
        // The bar is made after this view, so a rank reported before then is passed over.
        if (!alive || !m_rankButton)
            return;
        m_rankButton->setupTitle(QStringLiteral("我的排名"), rank);
        m_myRank = rank;
        slideUpBar();
    };
    m_tableView->clickHandler = [](const QString &uid) { LQRouter::openZone(uid); };
}

void LQBoardRichMenController::initTable()
{
    if (m_tableType == GuardBoard)
        initGuardTable();
    else
        initFollowedRooms();
}

void LQBoardRichMenController::initFollowedRooms()
{
    const QSizeF screen = ui::Screen::main().bounds().size();
    m_followed = LQBoardSlots::makeFollowedRooms(
        QRectF(0, kRichPageRoomsTop, screen.width(), screen.height() - kRichPageRoomsTop),
        m_zoneUserId);
    if (m_followed.view)
        view()->addSubview(m_followed.view);
}

void LQBoardRichMenController::initGuardTable()
{
    const QSizeF screen = ui::Screen::main().bounds().size();
    m_tableview
        = std::make_shared<ui::TableView>(QRectF(QPointF(), screen), ui::TableView::Style::Plain);
    m_tableview->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    m_tableview->registerClass<LQBoardRichTableCell>(
        QString::fromLatin1(LQBoardRichTableCell::kReuseId));
    // From here the table reads its rows through this page, so m_dataModels and the table must
    // change together: each change is followed by reloadData.
    m_tableview->setDataSource(this);
    m_tableview->setDelegate(this);
    m_headerView = std::make_shared<LQBoardHeaderView>(QRectF(0, 0, screen.width(), kHeaderHeight));
    const auto alive = m_guard.token();
    // The header shows entry 0, which has no row of its own, so its tap goes through openEntry
    // just as the row taps do.
    m_headerView->clickHandler = [this, alive] {
        if (alive && !m_dataModels.isEmpty())
            openEntry(0);
    };
    m_headerView->name().setHidden(true);
    m_headerView->sexButton().setHidden(true);
    m_headerView->boardPic().setImage(
        ui::Image::named(QStringLiteral("Board_icon_greatWits_silk")));
    m_headerView->crown().setImage(ui::Image::named(QStringLiteral("icon_board_crown_guiren")));
    m_tableview->setTableHeaderView(m_headerView);
    setTitle(QStringLiteral("守护榜"));
    m_footer = LQBoardListFooter::make(*m_tableview, [this, alive] {
        if (alive)
            loadData();
    });
    m_header = std::make_shared<LQRefreshHeader>([this, alive] {
        if (!alive)
            return;
        // Back to page 1, so that guardLoaded replaces the rows instead of adding to them.
        m_page = QStringLiteral("1");
        m_datakey = QStringLiteral("");
        loadData();
    });
    m_tableview->addSubview(m_header);
    view()->addSubview(m_tableview);
}

// The bar starts just below the screen's lower edge and stays out of sight until slideUpBar. That
// is called only when a rank arrives on the rich board, so the other two pages never show it.
void LQBoardRichMenController::initMyButton()
{
    const QSizeF screen = ui::Screen::main().bounds().size();
    m_rankButton
        = std::make_shared<LQMyRangeButton>(QRectF(0, screen.height(), screen.width(), kBarHeight),
            QStringLiteral("我的排名"), m_myRank);
    const auto alive = m_guard.token();
    m_rankButton->clickHandler = [this, alive] {
        if (alive)
            onClickMyRangeBtn();
    };
    view()->addSubview(m_rankButton);
}

void LQBoardRichMenController::slideUpBar()
{
    m_rankButton->slideIntoPlace(kRichPageBarSlideSec);
}

// Rank "12" scrolls the list to the user's row, while "45" opens the page around the user's place.
// An empty or non-numeric rank converts to 0 and does nothing.
void LQBoardRichMenController::onClickMyRangeBtn()
{
    const int rank = m_myRank.toInt();
    if (rank >= 1 && rank <= kRichPageNearLimit) {
        if (m_tableView)
            m_tableView->scrollToMyRank();
        return;
    }
    if (rank == 0)
        return;
    LQOnlookerBoardViewController::pushMyRange(
        navigationController(), LQOnlookerBoardViewController::Rich, m_datakey);
}

// Takes an index into m_dataModels, not a table row. The user whose board this is leads back to
// the page below instead of opening a further zone page.
void LQBoardRichMenController::openEntry(int index)
{
    if (index < 0 || index >= m_dataModels.size())
        return;
    const QString uid = m_dataModels.at(index)->uid;
    if (uid == m_zoneUserId)
        return popViewController();
    LQRouter::openZone(uid);
}

// The first entry is on the header, so 30 entries give 29 rows, and none or one gives 0.
int LQBoardRichMenController::numberOfRowsInSection(ui::TableView &, int)
{
    return m_dataModels.size() < 2 ? 0 : int(m_dataModels.size()) - 1;
}

ui::TableViewCell::Ptr LQBoardRichMenController::cellForRowAtIndexPath(
    ui::TableView &table, const ui::IndexPath &path)
{
    auto cell
        = table.dequeueReusableCell(QString::fromLatin1(LQBoardRichTableCell::kReuseId), path);
    auto &row = static_cast<LQBoardRichTableCell &>(*cell);
    // A reused cell still carries another row's content, so it is blanked before the new place and
    // model are set.
    row.rankNum().setText({});
    row.userIcon().setImage({});
    row.name().setText({});
    row.wealth().setText({});
    row.rankNum().setTextColor(LQBoardStyle::kFallOrSame);
    // Row 0 holds entry 1, which is place 2. Rows 0 and 1 therefore read TOP2 and TOP3 with a
    // crown, and row 2 shows a plain 4 without one.
    const int place = path.row + 2;
    if (path.row >= 2) {
        row.rankNum().setFont(LQBoardStyle::georgia(26 * m_size));
        row.rankNum().setText(QString::number(place));
        row.crown().setHidden(true);
    } else {
        row.rankNum().setAttributedText(LQBoardPlaceText::top(
            QStringLiteral("TOP"), QString::number(place), 12 * m_size, 30 * m_size));
        row.crown().setHidden(false);
        row.crown().setImage(ui::Image::named(QStringLiteral("icon_board_crown_watchmen")));
    }
    if (path.row + 1 < m_dataModels.size())
        row.setBoardmodel(m_dataModels.at(path.row + 1));
    return cell;
}

// The two crowned rows are taller. At a scale of 0.9 they are 75.6 high and the others 63.
qreal LQBoardRichMenController::heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &path)
{
    return (path.row < 2 ? kRichPageTopRowHeight : kRichPageRowHeight) * m_size;
}

void LQBoardRichMenController::didSelectRowAtIndexPath(
    ui::TableView &table, const ui::IndexPath &path)
{
    table.deselectRowAtIndexPath(path, true);
    openEntry(path.row + 1);
}
