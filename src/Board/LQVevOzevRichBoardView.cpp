/*
 * Turns ranking replies and their cached copies into podium places and table rows for the board
 * that m_type names. requestData sends m_type, m_page and m_dataKey; handleReply or
 * handleFamilyReply stores the rows through placeRows and moves the page and the key on for the
 * next request. The table reads m_dataSource directly, so a change of rows is followed by a
 * reload, after which m_shownRows records how many rows the table knows. m_page must keep its old
 * value until the reply code has decided between replacing and appending.
 */
#include "LQVevOzevRichBoardView.h"

#include "LQBoardListFooter.h"
#include "LQBoardStyle.h"
#include "LQBoardTableViewCell.h"
#include "LQBoardTypes.h"
#include "LQVevOzevBoardFamilyTableViewCell.h"
#include "LQVevOzevBoardHeaderView.h"

#include "Conversions.h"
#include "Font.h"
#include "LQCacheDataShare.h"
#include "LQEmptyView.h"
#include "LQRefreshAutoFooter.h"
#include "LQReplyFields.h"
#include "LQReplyRows.h"
#include "LQVevOzevDBOperate.h"
#include "Label.h"
#include "Log.h"
#include "RunLoop.h"
#include "Screen.h"

#include <cmath>

namespace
{
// The last place scrollToMyRank goes to outside the daily charm boards.
constexpr int kListNearRankLimit = 30;
constexpr int kListDailyRankLimit = 50;
constexpr int kListPodiumPlaces = 3;
constexpr int kListClosedCode = -7001;
constexpr qreal kListPullScaleDivisor = 100;
constexpr qreal kListDriftShare = 0.3;
constexpr qreal kListEmptyBelowCentre = 50;
constexpr qreal kListEmptyHeight = 100;
constexpr qint64 kListScrollTopMs = 500;

// The rank as the list reports it: "暂无" for none, and on the daily charm
// boards for places past 50.
QString rankText(const QVariantMap &reply, int type)
{
    // Text that is no number reads as 0 and so counts as no rank. On a daily charm board 50 gives
    // "50" while 51 gives the no-rank text; on the other boards 51 stays "51".
    const qint64 rank = LQReplyFields::text(reply, "myrank").toLongLong();
    if (rank == 0 || (LQBoardTypes::isDailyCharm(type) && rank > kListDailyRankLimit))
        return LQBoardStyle::kNoRank;
    return QString::number(rank);
}

} // namespace

LQVevOzevRichBoardView::LQVevOzevRichBoardView(const QRectF &frame, int type)
    : ui::View(frame)
    , m_type(type)
{
    setBackgroundColor(Qt::white);
    // The order matters: the podium is inserted into the table, and the period buttons, the cached
    // rows and the replies all need the podium. The host cannot have set its callbacks yet, so a
    // rank read from the cache during construction reaches no host.
    setupTable();
    setupHeader();
    m_headerView->setBoardType(m_type);
    setupPeriods();
    loadLocalData();
    requestData();
    m_tableView->reloadData();
}

LQVevOzevRichBoardView::~LQVevOzevRichBoardView()
{
    // Ends the guard first, so that late replies and bound clicks do nothing. The table is shared
    // and holds plain pointers to this view, so both are cleared in case it lives longer.
    m_guard.end();
    m_tableView->setDataSource(nullptr);
    m_tableView->setDelegate(nullptr);
}

void LQVevOzevRichBoardView::setupTable()
{
    m_tableView = std::make_shared<ui::TableView>(bounds());
    m_tableView->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    m_tableView->setBackgroundColor(Qt::transparent);
    m_tableView->registerClass<LQBoardTableViewCell>(
        QString::fromLatin1(LQBoardTableViewCell::kReuseId));
    m_tableView->registerClass<LQVevOzevBoardFamilyTableViewCell>(
        QString::fromLatin1(LQVevOzevBoardFamilyTableViewCell::kReuseId));
    // A clear head over the podium lets its taps through to the places.
    auto clearHead
        = std::make_shared<ui::View>(QRectF(0, 0, bounds().width(), LQBoardStyle::kHeaderHeight));
    clearHead->setUserInteractionEnabled(false);
    m_tableView->setTableHeaderView(clearHead);
    m_footer = LQBoardListFooter::make(*m_tableView, m_guard.bind([this] { loadMoreData(); }));
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    addSubview(m_tableView);
}

void LQVevOzevRichBoardView::setupHeader()
{
    m_headerView = std::make_shared<LQVevOzevBoardHeaderView>(
        QRectF(0, 0, ui::Screen::main().bounds().width(), LQBoardStyle::kHeaderHeight));
    m_headerView->clickHandler = m_guard.bind([this](const QString &uid) {
        if (clickHandler)
            clickHandler(uid);
    });
    // Index 0 puts the podium behind the table's other subviews, so the rows pass over it as it
    // drifts in scrollViewDidScroll.
    m_tableView->insertSubview(m_headerView, 0);
}

void LQVevOzevRichBoardView::setupPeriods()
{
    LQVevOzevBoardHeaderView &header = *m_headerView;
    header.showBoardTimeOption(true);
    if (LQBoardTypes::isRich(m_type)) {
        header.setupFirstTimeOption(QStringLiteral("总榜"), QStringLiteral("周榜"));
        // Rich types count from 1 and charm types from 11, so type 3 and type 13 both give Period
        // 2.
        header.selectPeriod(LQVevOzevBoardHeaderView::Period(m_type - 1));
    } else if (LQBoardTypes::isCharm(m_type)) {
        header.selectPeriod(LQVevOzevBoardHeaderView::Period(m_type - 11));
    } else if (LQBoardTypes::isFans(m_type)) {
        header.setupFirstTimeOption(QStringLiteral("上周"), QStringLiteral("本周"));
    } else if (LQBoardTypes::isFamily(m_type)) {
        header.setupFirstTimeOption(QStringLiteral("上周"), QStringLiteral("本周"));
        header.selectPeriod(LQVevOzevBoardHeaderView::Weekly);
        header.setRightSubTypeBtnHide(true);
        header.clearTopView();
    }
    // Set last, so that the selections made above cannot reach switchToType and start a request
    // during setup.
    header.clickBoardSubTypeBtn
        = m_guard.bind([this](ui::Button &, int type) { switchToType(type); });
}

void LQVevOzevRichBoardView::switchToType(int type)
{
    // The page and the key belong to the board being left. They go back to the start before
    // requestData reads them, and the new m_type makes replies still under way for the old board
    // be dropped.
    m_page = 1;
    m_dataKey = QStringLiteral("");
    m_type = type;
    replaceRows();
    m_headerView->clearTopView();
    m_tableView->reloadData();
    m_shownRows = 0;
    loadLocalData();
    requestData();
}

void LQVevOzevRichBoardView::reloadData()
{
    m_tableView->setContentOffset({ 0, 0 });
    // Page 1 is also the mark by which the reply code knows to replace the present rows instead of
    // appending to them.
    m_page = 1;
    m_dataKey = QStringLiteral("");
    requestData();
}

void LQVevOzevRichBoardView::replaceRows()
{
    // Cleared before the new list is made, because the host may hold the same list through
    // didLoadDataSource. The texts go too: they are keyed by row address, and a new row could get
    // the address of a freed one.
    m_dataSource->clear();
    m_dataSource = std::make_shared<Rows>();
    m_rowTexts.clear();
}

bool LQVevOzevRichBoardView::placeRows(const QVariantList &ranklist)
{
    const bool family = LQBoardTypes::isFamily(m_type);
    // Passes the number of rows already held, so the limit applies to the list as a whole and not
    // to one page.
    const QVariantList shown = LQReplyRows::shown(ranklist, m_dataSource->size());
    // Texts are laid out as rows come on screen (textsFor), not here.
    for (const QVariant &entry : shown) {
        auto row = LQBaseModel::initWithJsonDict<LQBoardModel>(entry);
        // Places 1 to 3 go to the podium and the rest become rows, so place 4 is row 0 and place
        // 25 is row 21, as scrollToMyRank expects. A place that is no number reads as 0 and goes
        // to the podium branch.
        const int place = (family ? row->rank : row->rankId).toInt();
        if (place > kListPodiumPlaces)
            m_dataSource->append(row);
        else if (family)
            m_headerView->setupFamilyTopWithModel(row);
        else
            m_headerView->setupTopWithModel(row);
    }
    return shown.size() == ranklist.size();
}

void LQVevOzevRichBoardView::loadLocalData()
{
    removeEmptyView();
    QString stored = LQVevOzevDBOperate::selectBoardJSONStringWithBoardName(
        LQBoardTypes::boardNameWithBoardType(m_type));
    if (stored.isEmpty())
        return reportMyRank(LQBoardStyle::kNoRank);
    // A stored text that is no JSON object shows nothing and reports nothing.
    const auto reply = LQReplyRows::shownReplyOfText(std::move(stored), "ranklist");
    if (!reply)
        return;
    // m_page is left alone, so the first server page still replaces these rows.
    replaceRows();
    placeRows(reply->value("ranklist").toList());
    // Paging on starts only from a server reply, which brings the data key for the next page.
    setFooterMore(false);
    m_tableView->reloadData();
    m_shownRows = int(m_dataSource->size());
    // Types other than 3 and 13 report no rank from the cache; theirs comes with the reply. The
    // cached rank goes to the host only, while m_myRank is set by handleReply.
    reportMyRank(m_type == 3 || m_type == 13 ? rankText(*reply, m_type) : LQBoardStyle::kNoRank);
}

void LQVevOzevRichBoardView::requestData()
{
    const int sentType = m_type;
    // Both callbacks test the token before they read m_type, since the view may be gone when they
    // run.
    const auto token = m_guard.token();
    const bool family = LQBoardTypes::isFamily(sentType);
    LQBoardTypes::request(
        sentType, m_page, m_dataKey,
        [this, token, sentType, family](const QVariantMap &reply, int) {
            // A reply for a period the user has left is dropped.
            if (!token || m_type != sentType)
                return;
            family ? handleFamilyReply(reply) : handleReply(reply);
        },
        [this, token, sentType](const QString &msg, int code) {
            if (token && m_type == sentType)
                handleFailure(msg, code);
        });
}

void LQVevOzevRichBoardView::loadMoreData()
{
    requestData();
}

void LQVevOzevRichBoardView::handleReply(const QVariantMap &reply)
{
    m_requestTime = platform::RunLoop::main().epochMs();
    // m_page still holds the page that was asked for; it moves on only further down.
    if (m_page <= 1) {
        replaceRows();
        m_headerView->clearTopView();
    }
    // A reply without a page number counts as the first page.
    QString page = LQReplyFields::text(reply, "page");
    if (page.isEmpty())
        page = QStringLiteral("1");
    const bool firstPage = page.toInt() == 1;
    // Daily charm boards take the rank from every page, the others from the first page only.
    if (firstPage || LQBoardTypes::isDailyCharm(m_type)) {
        m_myRank = rankText(reply, m_type);
        reportMyRank(m_myRank);
    }
    // Later pages are not stored, since loadLocalData shows the stored text as the start of the
    // board.
    if (firstPage)
        LQVevOzevDBOperate::writeBoardJSONString(
            Conversions::converToString(LQReplyRows::shownReply(reply, "ranklist")),
            LQBoardTypes::boardNameWithBoardType(m_type));
    // A reply for page 2 makes the next request ask for page 3, with the key this reply carried.
    m_page = page.toInt() + 1;
    m_dataKey = LQReplyFields::text(reply, "datakey");
    m_headerView->setBoardType(m_type);
    const QVariantList ranklist = reply.value("ranklist").toList();
    const bool allPlaced = placeRows(ranklist);
    // An empty page, a board that does not page further or a list that has reached its limit each
    // end the loading.
    setFooterMore(!ranklist.isEmpty() && LQBoardTypes::pagesFurther(m_type) && allPlaced);
    m_tableView->reloadData();
    m_shownRows = int(m_dataSource->size());
    updateEmptyView();
    if (didLoadDataSource)
        didLoadDataSource(m_dataSource, m_dataKey);
}

void LQVevOzevRichBoardView::handleFamilyReply(const QVariantMap &reply)
{
    m_requestTime = platform::RunLoop::main().epochMs();
    if (m_page <= 1)
        replaceRows();
    const QString page = LQReplyFields::text(reply, "page");
    if (page.isEmpty() || page.toInt() == 1)
        LQVevOzevDBOperate::writeBoardJSONString(
            Conversions::converToString(LQReplyRows::shownReply(reply, "ranklist")),
            LQBoardTypes::boardNameWithBoardType(m_type));
    // Without a page number the next request asks for page 1 again and replaces the rows; a reply
    // for page 1 moves on to 2.
    m_page = page.isEmpty() ? 1 : page.toInt() + 1;
    m_dataKey = LQReplyFields::text(reply, "datakey");
    m_headerView->setBoardType(m_type);
    placeRows(reply.value("ranklist").toList());
    setFooterMore(false);
    m_tableView->reloadData();
    m_shownRows = int(m_dataSource->size());
    updateEmptyView();
    if (didLoadDataSource)
        didLoadDataSource(m_dataSource, m_dataKey);
}

void LQVevOzevRichBoardView::handleFailure(const QString &msg, int code)
{
    // m_page and m_dataKey stay as they were, so the next pull asks for the same page again.
    m_footer->endRefreshing();
    LQLog(QStringLiteral("榜单请求失败: %1 (%2)").arg(msg).arg(code));
    // This code alone takes the rows, the podium and the stored page away; after other failures
    // what is on show stays.
    if (code == kListClosedCode) {
        replaceRows();
        m_headerView->clearTopView();
        m_tableView->reloadData();
        m_shownRows = 0;
        LQVevOzevDBOperate::writeBoardJSONString(
            QStringLiteral(""), LQBoardTypes::boardNameWithBoardType(m_type));
    }
    updateEmptyView();
    // With rows or a podium still on show, the rank reported earlier stands.
    if (m_dataSource->isEmpty() && !m_headerView->top1Model())
        reportMyRank(LQBoardStyle::kNoRank);
}

void LQVevOzevRichBoardView::setFooterMore(bool more)
{
    if (more) {
        // Reopens a footer that the cached page or an earlier reply had closed.
        m_footer->resetNoMoreData();
        m_footer->endRefreshing();
    } else {
        m_footer->endRefreshingWithNoMoreData();
    }
}

void LQVevOzevRichBoardView::updateEmptyView()
{
    // A board with three places or fewer has no rows, so the podium's first place is checked as
    // well.
    if (!m_dataSource->isEmpty() || m_headerView->top1Model())
        return removeEmptyView();
    if (!m_emptyView) {
        m_emptyView
            = std::make_shared<LQEmptyView>(QRectF(0, bounds().height() / 2 + kListEmptyBelowCentre,
                ui::Screen::main().bounds().width(), kListEmptyHeight));
        m_emptyView->setBackgroundColor(Qt::transparent);
        m_tableView->addSubview(m_emptyView);
    }
    // Set on each call, because a view that is kept may have been made for another type.
    m_emptyView->contentLabel->setText(LQBoardTypes::emptyText(m_type));
}

void LQVevOzevRichBoardView::removeEmptyView()
{
    if (m_emptyView)
        m_emptyView->removeFromSuperview();
    m_emptyView.reset();
}

void LQVevOzevRichBoardView::reportMyRank(const QString &rank)
{
    if (didLoadMyRank)
        didLoadMyRank(rank);
}

void LQVevOzevRichBoardView::scrollToMyRank()
{
    const int rank = m_myRank.toInt();
    const int entries = int(m_dataSource->size());
    // Rank 25 is row 21 and needs 22 rows, so fewer than 25 - 3 means the table has not loaded it.
    // The count from the last reload is used because that is what the table knows. The no-rank
    // text reads as 0, passes here and matches no branch below.
    if (m_shownRows < rank - kListPodiumPlaces)
        return;
    const auto toRow = [this](int row) {
        m_tableView->scrollToRowAtIndexPath(
            { 0, row }, ui::TableView::ScrollPosition::Middle, true);
    };
    // Here places 1 to 3 do not scroll, and there is no upper limit but the loaded rows.
    if (LQBoardTypes::isDailyCharm(m_type)) {
        if (rank - 4 >= 0 && rank - 4 < entries)
            toRow(rank - 4);
        return;
    }
    if (rank >= 4 && rank <= kListNearRankLimit)
        return toRow(rank - 4);
    if (rank >= 1 && rank <= kListPodiumPlaces) {
        // A podium place has no row of its own. With fewer than four rows the list goes to its
        // top; otherwise row 0 is brought to the middle, just below the podium.
        if (entries < 4)
            m_tableView->setContentOffset({ 0, 0 }, true, kListScrollTopMs);
        else
            toRow(0);
    }
}

void LQVevOzevRichBoardView::layoutSubviews()
{
    m_tableView->setFrame(bounds());
}

int LQVevOzevRichBoardView::numberOfRowsInSection(ui::TableView &, int)
{
    return int(m_dataSource->size());
}

ui::TableViewCell::Ptr LQVevOzevRichBoardView::cellForRowAtIndexPath(
    ui::TableView &table, const ui::IndexPath &path)
{
    // The list may have changed since the table last counted its rows, so a row past the end gets
    // a blank cell.
    if (path.row >= m_dataSource->size())
        return std::make_shared<ui::TableViewCell>();
    const LQBoardModel &row = *m_dataSource->at(path.row);
    if (LQBoardTypes::isFamily(m_type)) {
        auto cell = table.dequeueReusableCell(
            QString::fromLatin1(LQVevOzevBoardFamilyTableViewCell::kReuseId), path);
        // The cast holds because setupTable registered this class under the same reuse id.
        static_cast<LQVevOzevBoardFamilyTableViewCell &>(*cell).setupWithRank(
            row.rank, row.logo, row.fname, row.comrank.toInt());
        return cell;
    }
    auto cell
        = table.dequeueReusableCell(QString::fromLatin1(LQBoardTableViewCell::kReuseId), path);
    auto &userCell = static_cast<LQBoardTableViewCell &>(*cell);
    userCell.setupWithRow(userRow(row), textsFor(row));
    // Set for other users' rows too, since a reused cell may still carry the mark of the own row.
    userCell.setOwnRow(isOwnRow(row));
    return cell;
}

LQBoardTableViewCell::Row LQVevOzevRichBoardView::userRow(const LQBoardModel &row)
{
    return { .rank = row.rankId,
        .face = row.face,
        .nickname = row.nickname,
        .score = row.score,
        .uid = row.uid,
        .level = row.level,
        .lev = row.lev };
}

bool LQVevOzevRichBoardView::isOwnRow(const LQBoardModel &row)
{
    // Without the empty check, a row with no uid would count as the user's own whenever the
    // signed-in uid is empty too.
    return !row.uid.isEmpty() && row.uid == LQCacheDataShare::shareStore()->signedInUid();
}

std::shared_ptr<LQBoardRowTexts> LQVevOzevRichBoardView::textsFor(const LQBoardModel &row)
{
    // The lookup adds an empty entry, which is filled through this reference; nothing may be added
    // to the hash before that is done, as it could move the entry.
    std::shared_ptr<LQBoardRowTexts> &texts = m_rowTexts[&row];
    if (!texts) {
        texts = std::make_shared<LQBoardRowTexts>();
        LQBoardTableViewCell::layOutTexts(*texts,
            LQBoardTableViewCell::shownFor(userRow(row), isOwnRow(row)),
            m_tableView->bounds().width());
    }
    return texts;
}

qreal LQVevOzevRichBoardView::heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &)
{
    return LQBoardStyle::kRowHeight;
}

void LQVevOzevRichBoardView::didSelectRowAtIndexPath(
    ui::TableView &table, const ui::IndexPath &path)
{
    table.deselectRowAtIndexPath(path, false);
    if (path.row < m_dataSource->size() && clickHandler)
        clickHandler(m_dataSource->at(path.row)->uid);
}

void LQVevOzevRichBoardView::scrollViewDidScroll(ui::ScrollView &scrollView)
{
    const qreal y = scrollView.contentOffset().y();
    // Drifting, the podium moves as one picture; pulled, it grows and is
    // drawn afresh at each size rather than pictured at each.
    m_headerView->setShouldRasterize(y >= 0);
    // Pulled down by 50, the podium is drawn at 1 + 50 / 100 = 1.5 times its size. Beyond the
    // header's height in either direction the last transform stays.
    if (y >= -LQBoardStyle::kHeaderHeight && y < 0) {
        const qreal scale = 1 + (-y) / kListPullScaleDivisor;
        m_headerView->setTransform(QTransform::fromScale(scale, scale));
    } else if (y >= 0 && y <= LQBoardStyle::kHeaderHeight) {
        // On the screen's whole pixels, where its picture is copied, not resampled.
        const qreal pixels = ui::Screen::main().scale();
        // At offset 51 on a screen of scale 2, 0.3 * 51 * 2 = 30.6 rounds to 31 pixels, a shift of
        // 15.5.
        m_headerView->setTransform(
            QTransform::fromTranslate(0, std::round(kListDriftShare * y * pixels) / pixels));
    }
    if (tableViewDidScroll)
        tableViewDidScroll(scrollView.contentOffset());
}
