/*
 * Fills a table with the rooms of one LQRoomListSource and keeps it in step with the replies. The
 * header, the footer and scrolling near the end ask the source for pages; the handlers set in
 * wireSource bring the answers back, update the rows and then settle the empty text or the
 * recommended grid. cellType picks between cards and rows for both heights and cells. It is also
 * read once in setupControls, so the user mode has to be set before that call.
 */
#include "LQVevOzevHomeTableView.h"

#include "LQRoomListEmptyView.h"

#include "LQBFtableViewCell.h"
#include "LQDataStatisticsManager.h"
#include "LQEmptyView.h"
#include "LQHttpParamsModel.h"
#include "LQLoadingView.h"
#include "LQNotificationCenter.h"
#include "LQRefreshAutoFooter.h"
#include "LQRefreshHeader.h"
#include "LQRoomOpening.h"
#include "LQSharedViews.h"
#include "LQVevOzevChatHttpHelper.h"
#include "LQVevOzevHotTableViewCell.h"
#include "LQVevOzevStyle.h"
#include "LQVevOzevTableViewCell.h"
#include "Label.h"
#include "NavigationController.h"
#include "RunLoop.h"
#include "Screen.h"
#include "TapGestureRecognizer.h"

namespace
{
// Added to one screen height in scrollViewDidScroll, so the next page is requested before the last
// row comes into view.
constexpr qreal kHomeLoadAheadPt = 150;
// User mode: the page sits below a 64-point navigation area.
constexpr qreal kUserBottomInsetPt = 64;

// Null when the view has no owning controller; the result goes straight to LQRoomOpening::perform.
ui::NavigationController *navigationOfOwner(const ui::View &view)
{
    auto *owner = view.owningController<ui::ViewController>();
    return owner ? owner->navigationController() : nullptr;
}
const QString kStartLiveText = QStringLiteral("没有直播，不如开始直播吧!");
} // namespace

// cellType is still Cards here, so the header and footer are built for list mode. Nothing is
// requested yet: the owner calls showCachedRows or loadFirstPage.
LQVevOzevHomeTableView::LQVevOzevHomeTableView(
    const QRectF &frame, std::shared_ptr<LQRoomListSource> source)
    : ui::TableView(frame, Style::Plain)
    , m_source(std::move(source))
{
    registerClass<LQBFtableViewCell>(QString::fromLatin1(LQBFtableViewCell::kReuseId));
    registerClass<LQVevOzevTableViewCell>(
        QString::fromLatin1(LQVevOzevTableViewCell::kHomeReuseId));
    setupControls();
}

// The card cell class is not registered in this constructor, so cellType has to stay Rows for such
// a table.
LQVevOzevHomeTableView::LQVevOzevHomeTableView(const QRectF &frame, Style style, const QString &uid)
    : ui::TableView(frame, style)
    , m_source(LQRoomListSource::make(LQRoomList::kUserFollowed))
    , m_uid(uid)
{
    // Comes before setupControls, which copies the mode into the header and footer callbacks.
    cellType = Rows;
    setContentInset({ 0, 0, kUserBottomInsetPt, 0 });
    setupControls();
    // Goes last, when the source's handlers are in place to receive the reply.
    getFocusedVevOzevWithUID(m_uid, kUserPageSize);
}

void LQVevOzevHomeTableView::setupControls()
{
    setBackgroundColor(LQVevOzevStyle::kListBackground);
    setSeparatorStyle(SeparatorStyle::None);
    setDataSource(this);
    setDelegate(this);
    registerClass<LQVevOzevHotTableViewCell>(
        QString::fromLatin1(LQVevOzevHotTableViewCell::kReuseId));
    // Captured by value: changing cellType later, as the home screen does for the followed list,
    // alters cells and heights but not what a pull or the footer asks for.
    const bool userMode = cellType == Rows;
    m_header = std::make_shared<LQRefreshHeader>([this, userMode] {
        if (userMode) {
            // Set first, because getFocusedVevOzevWithUID takes the page number from this member
            // and not from a parameter.
            page = 1;
            return getFocusedVevOzevWithUID(m_uid, kUserPageSize);
        }
        LQHttpParamsModel::shareHttpParams().page = 1;
        // Every pulled list but the followed one is timed as a hot refresh; the
        // start goes first so that no reply can end a refresh before it began.
        if (m_source->type() != LQHttpParamsModel::Followed)
            LQDataStatisticsManager::startRefreshWithType(0);
        loadFirstPage();
    });
    addSubview(m_header);
    m_footer = std::make_shared<LQRefreshAutoFooter>([this, userMode] {
        if (userMode)
            getFocusedVevOzevWithUID(m_uid, kUserPageSize);
        else if (!m_source->loadMore())
            m_footer->endRefreshing();
    });
    addSubview(m_footer);
    // Wired after both controls exist, since the ended handler uses m_header and m_footer without
    // a null test.
    wireSource();
}

void LQVevOzevHomeTableView::getFocusedVevOzevWithUID(const QString &uid, int pageSize)
{
    m_source->loadFollowedBy(uid, page, pageSize);
}

LQVevOzevHomeTableView::~LQVevOzevHomeTableView()
{
    // The source is shared and may outlive the table. Its handlers capture this, so they are
    // dropped before a late reply can call into a destroyed view.
    m_source->events() = {};
}

void LQVevOzevHomeTableView::wireSource()
{
    auto &events = m_source->events();
    events.changed = [this](const LQRoomList::Merged &merged, int page) { changed(merged, page); };
    // Rows are reloaded before the message is placed, so the table matches whatever the source
    // still holds after the failure.
    events.failed = [this](const QString &msg) {
        reloadData();
        showEmpty(msg);
    };
    events.ended = [this](bool more) {
        if (cellType == Rows)
            LQLoadingView::dismissProgressViewWithView(this);
        m_header->endRefreshing();
        // With no further page the footer goes into its finished state, which loadFirstPage clears
        // again.
        if (more)
            m_footer->endRefreshing();
        else
            m_footer->endRefreshingWithNoMoreData();
    };
    events.welfare = [this](bool isOpen) {
        if (isShowFuliBlock)
            isShowFuliBlock(isOpen);
    };
}

void LQVevOzevHomeTableView::loadFirstPage(int pageSize)
{
    m_footer->resetNoMoreData();
    m_source->load(1, pageSize, QStringLiteral(""));
}

void LQVevOzevHomeTableView::showCachedRows()
{
    m_source->showCachedRows();
    reloadData();
}

// Chooses between appending rows and a full reload. Example: 20 rows are shown and page 2 adds 20,
// so rows is 40 and before is 20; that equals the table's own count, and rows 20 to 39 are
// inserted.
void LQVevOzevHomeTableView::changed(const LQRoomList::Merged &merged, int replyPage)
{
    // The page advances only when more is to come, so the counter does not run past the last page.
    if (cellType == Rows && merged.more)
        ++page;
    const int rows = int(m_source->list().rooms().size());
    const int before = rows - int(merged.added.size());
    // An insert is valid only if the old rows kept their places and the table really shows that
    // many. A first page, a reordering merge or a table out of step with the list reloads instead.
    if (replyPage > 1 && !merged.reorders && before >= 0 && before == numberOfRowsInSection(0)) {
        std::vector<ui::IndexPath> paths;
        for (int row = before; row < rows; ++row)
            paths.push_back({ 0, row });
        if (!paths.empty())
            insertRows(paths, RowAnimation::None);
    } else {
        reloadData();
    }
    showEmpty({});
}

void LQVevOzevHomeTableView::showEmpty(const QString &text)
{
    showRecommended(text);
    LQEmptyView *empty
        = LQRoomListEmptyView::update(*this, !m_source->list().rooms().isEmpty(), text);
    // A failure keeps its message. The tappable invitation appears only for an empty Cards list
    // without one.
    if (empty && text.isEmpty() && cellType == Cards) {
        empty->contentLabel->setText(kStartLiveText);
        empty->contentLabel->setUserInteractionEnabled(true);
        empty->contentLabel->addGestureRecognizer(
            std::make_shared<ui::TapGestureRecognizer>([this](ui::GestureRecognizer &) {
                if (startLiveBlock)
                    startLiveBlock();
            }));
    }
}

void LQVevOzevHomeTableView::showRecommended(const QString &text)
{
    // The old grid goes and scrolling comes back before the test below, so each early return
    // leaves an ordinary table.
    if (ui::View *shown = recommendedView())
        shown->removeFromSuperview();
    setScrollEnabled(true);
    // The followed list of a user who follows nobody: the server's recommendations instead.
    if (cellType != LiveCardsThenRows || !text.isEmpty() || !m_source->list().rooms().isEmpty()
        || m_source->recommends().isEmpty())
        return;
    auto grid = LQSharedViews::makeRecommendedHosts(QRectF(QPointF(), bounds().size()),
        QVariant(m_source->recommends()), [this] { followedRecommended(); });
    if (!grid)
        return;
    // The table keeps no pointer to the grid; recommendedView finds it by this tag.
    grid->setTag(kRecommendedTag);
    grid->setBackgroundColor(LQVevOzevStyle::kListBackground);
    addSubview(grid);
    // The grid stands where the rows would: nothing under it to scroll to.
    setScrollEnabled(false);
}

void LQVevOzevHomeTableView::followedRecommended()
{
    // The rooms home reloads the followed list; the service is given a moment
    // to list the rooms just followed.
    m_followRefresh = platform::RunLoop::main().after(kFollowRefreshDelayMs, [] {
        LQNotificationCenter::sendNotificationWithName(
            LQVevOzevChatHttpHelper::kFollowRefreshNotification);
    });
}

qreal LQVevOzevHomeTableView::heightOfRow(int row) const
{
    const qreal scale = LQVevOzevStyle::heightScale();
    const LQRoomList &list = m_source->list();
    // Counts on live rooms coming first in the list. With 5 rooms and a liveCount of 2, rows 0 and
    // 1 are card height and rows 2 to 4 row height. cellForRowAtIndexPath tests each room with
    // isLive, so cell and height agree only while that order holds.
    const bool asRow = cellType == Rows
        || (cellType == LiveCardsThenRows && row >= list.liveCount()
            && list.rooms().size() > list.liveCount());
    return (asRow ? LQVevOzevStyle::kRowHeight : LQVevOzevStyle::kCardHeight) * scale;
}

int LQVevOzevHomeTableView::numberOfRowsInSection(ui::TableView &, int)
{
    return int(m_source->list().rooms().size());
}

ui::TableViewCell::Ptr LQVevOzevHomeTableView::cellForRowAtIndexPath(
    ui::TableView &, const ui::IndexPath &path)
{
    const auto &rooms = m_source->list().rooms();
    // The list can become shorter than the rows the table still knows; such a row gets a blank
    // cell instead of a read past the end.
    if (path.row >= rooms.size())
        return std::make_shared<ui::TableViewCell>();
    const auto &room = rooms.at(path.row);
    if (cellType == Rows || (cellType == LiveCardsThenRows && !LQRoomList::isLive(*room))) {
        auto cell
            = dequeueReusableCell(QString::fromLatin1(LQVevOzevHotTableViewCell::kReuseId), path);
        static_cast<LQVevOzevHotTableViewCell &>(*cell).setAnchor(room);
        return cell;
    }
    auto cell = dequeueReusableCell(QString::fromLatin1(LQBFtableViewCell::kReuseId), path);
    static_cast<LQBFtableViewCell &>(*cell).setModel(room);
    return cell;
}

qreal LQVevOzevHomeTableView::heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &path)
{
    return heightOfRow(path.row);
}

void LQVevOzevHomeTableView::didSelectRowAtIndexPath(ui::TableView &, const ui::IndexPath &path)
{
    const auto &rooms = m_source->list().rooms();
    if (path.row >= rooms.size())
        return;
    deselectRowAtIndexPath(path, true);
    // Copies the shared pointer, so the room stays alive even if the handler changes the list.
    const auto room = rooms.at(path.row);
    if (roomTapped)
        return roomTapped(room);
    const auto &provider = LQRoomOpening::liveStateProvider();
    LQRoomOpening::perform(
        LQRoomOpening::fromTable(*room, provider ? provider() : LQRoomOpening::LiveState {}), *room,
        navigationOfOwner(*this));
}

void LQVevOzevHomeTableView::scrollViewDidScroll(ui::ScrollView &)
{
    // The shared type names the list on show, so a hidden table does not page itself.
    const int type = LQHttpParamsModel::shareHttpParams().type;
    if (type != m_source->type()
        || (type != LQHttpParamsModel::Hot && type != LQHttpParamsModel::Latest))
        return;
    // Points left below the visible part. With no inset, content 3000, offset 1800 and height 600
    // leave 600; on a screen 667 high the limit is 817, so loadMore is called. It is called on
    // each scroll event within that zone.
    const qreal remaining = contentSize().height()
        - (contentOffset().y() + bounds().height() - contentInset().bottom);
    if (remaining
        <= contentInset().bottom + ui::Screen::main().bounds().height() + kHomeLoadAheadPt)
        m_source->loadMore();
}
