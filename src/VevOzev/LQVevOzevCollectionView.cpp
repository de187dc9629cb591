/*
 * Shows the rooms of a shared source as a grid with pull-to-refresh. The grid sends its requests
 * to the source from the header, from loadFirstPage and from scrolling; the source's events bring
 * back the reload, the empty view and the end of the refresh. The list type in the shared request
 * parameters, not the grid's own, picks the card style, and scrolling loads more only while the
 * two types agree.
 */
#include "LQVevOzevCollectionView.h"

#include "LQRoomListEmptyView.h"

#include "LQDataStatisticsManager.h"
#include "LQEmptyView.h"
#include "LQHttpParamsModel.h"
#include "LQLastedCollectionViewCell.h"
#include "LQRefreshHeader.h"
#include "LQRoomOpening.h"
#include "LQVevOzevCollectionViewLayout.h"
#include "LQVevOzevStyle.h"
#include "Label.h"
#include "NavigationController.h"
#include "Screen.h"

namespace
{
constexpr qreal kLoadAheadPt = 150;
constexpr qreal kGridMargin = 1;
} // namespace

// source must not be null, since the initialiser list already reads its type. m_source is declared
// before m_nearby and so is ready for it. The layout is created in the base call and read back
// from there; the cast holds only while that layout stays in place.
LQVevOzevCollectionView::LQVevOzevCollectionView(
    const QRectF &frame, std::shared_ptr<LQRoomListSource> source, qreal cellHeightInc)
    : ui::CollectionView(frame, std::make_shared<LQVevOzevCollectionViewLayout>())
    , m_source(std::move(source))
    , m_layout(static_cast<LQVevOzevCollectionViewLayout *>(&collectionViewLayout()))
    , m_nearby(m_source->type() == LQHttpParamsModel::Nearby)
{
    m_layout->columnMargin = kGridMargin;
    m_layout->rowMargin = kGridMargin;
    m_layout->cellHeightInc = cellHeightInc;
    setBackgroundColor(LQVevOzevStyle::kListBackground);
    setDataSource(this);
    setDelegate(this);
    // One cell class goes under two ids because the flag is given at construction: a recycled cell
    // of one kind is then never handed out as the other.
    registerClass(QString::fromLatin1(LQLastedCollectionViewCell::kLatestReuseId),
        [] { return std::make_shared<LQLastedCollectionViewCell>(false); });
    registerClass(QString::fromLatin1(LQLastedCollectionViewCell::kNearbyReuseId),
        [] { return std::make_shared<LQLastedCollectionViewCell>(true); });
    m_header = std::make_shared<LQRefreshHeader>([this] {
        LQHttpParamsModel::shareHttpParams().page = 1;
        // A grid names its refresh by its list type: the latest grid's (1) is
        // timed, the nearby grid's (5) is not.
        LQDataStatisticsManager::startRefreshWithType(quint64(m_source->type()));
        loadFirstPage();
    });
    addSubview(m_header);
    // The source has one handler per event, so a second grid on the same source would take over
    // the first one's events.
    auto &events = m_source->events();
    events.changed = [this](const LQRoomList::Merged &, int) {
        reloadData();
        showEmpty({});
    };
    events.failed = [this](const QString &msg) {
        reloadData();
        showEmpty(msg);
    };
    events.ended = [this](bool) { m_header->endRefreshing(); };
}

LQVevOzevCollectionView::~LQVevOzevCollectionView()
{
    // The source is shared and may outlive the grid, while its handlers hold a bare this; without
    // this reset a later reply would call into a destroyed grid.
    m_source->events() = {};
}

void LQVevOzevCollectionView::loadFirstPage(int pageSize)
{
    m_source->load(1, pageSize, QStringLiteral(""));
}

void LQVevOzevCollectionView::showCachedRows()
{
    m_source->showCachedRows();
    reloadData();
}

void LQVevOzevCollectionView::showEmpty(const QString &text)
{
    LQRoomListEmptyView::update(*this, !m_source->list().rooms().isEmpty(), text);
}

int LQVevOzevCollectionView::numberOfItemsInSection(ui::CollectionView &, int)
{
    return int(m_source->list().rooms().size());
}

ui::CollectionViewCell::Ptr LQVevOzevCollectionView::cellForItemAtIndexPath(
    ui::CollectionView &, const ui::IndexPath &path)
{
    // The card follows the list on show; only a grid off screen meets the other one.
    const bool nearby = LQHttpParamsModel::shareHttpParams().type == LQHttpParamsModel::Nearby;
    auto cell = dequeueReusableCell(
        QString::fromLatin1(nearby ? LQLastedCollectionViewCell::kNearbyReuseId
                                   : LQLastedCollectionViewCell::kLatestReuseId),
        path);
    const auto &rooms = m_source->list().rooms();
    // A row past the end still gets a cell, only without a new model.
    if (path.row < rooms.size())
        static_cast<LQLastedCollectionViewCell &>(*cell).setModel(rooms.at(path.row));
    return cell;
}

void LQVevOzevCollectionView::didSelectItemAtIndexPath(
    ui::CollectionView &, const ui::IndexPath &path)
{
    const auto &rooms = m_source->list().rooms();
    if (path.row >= rooms.size())
        return;
    // A copy of the pointer, not a reference into the list, so the room stays alive if the tap
    // handler changes the list.
    const auto room = rooms.at(path.row);
    // A set handler replaces the default opening entirely.
    if (roomTapped)
        return roomTapped(room);
    // No navigation controller is needed: fromGrid yields only Watch or Zone, and neither uses it.
    LQRoomOpening::perform(LQRoomOpening::fromGrid(*room), *room, nullptr);
}

void LQVevOzevCollectionView::scrollViewDidScroll(ui::ScrollView &)
{
    if (LQHttpParamsModel::shareHttpParams().type != m_source->type())
        return;
    // Content 2000 high at offset 700 with bounds 600 and bottom inset 50 leaves 2000 - 1250 =
    // 750. On a screen 667 high the limit is 50 + 667 + 150 = 867, so the next page is requested.
    // The inset stands on both sides and cancels out. The condition holds for many scroll events
    // in a row, so loadMore has to cope with repeated calls.
    const qreal remaining = contentSize().height()
        - (contentOffset().y() + bounds().height() - contentInset().bottom);
    if (remaining <= contentInset().bottom + ui::Screen::main().bounds().height() + kLoadAheadPt)
        m_source->loadMore();
}
