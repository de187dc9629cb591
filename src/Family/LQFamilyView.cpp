/*
 * Runs two tables of one panel side by side, of which the panel's width shows one at a time. Both
 * tables use this object as data source and delegate, and the callbacks tell them apart by
 * address. Answers of the http helper replace one of the two anchor arrays and reload its table.
 * The family button asks for the list and slides it in; dismissFamilyList slides it out again.
 * Answers and animation ends go through m_guard, which ties them to the panel's life.
 */
#include "LQFamilyView.h"

#include "LQFamilyTableViewCell.h"

#include "Button.h"
#include "GradientLayer.h"
#include "LQDialogView.h"
#include "LQLiveHttpHelper.h"
#include "LQNotificationCenter.h"
#include "LQSocketBarHelper.h"
#include "ViewAnimation.h"

namespace
{
constexpr qreal kPanelRowExtra = 10;
constexpr qreal kPanelFade = 0.02;

// Decides both whether the recommendation appears and what familyAnchor is told; an empty text
// counts as not live.
bool isLive(const LQFamilyAnchorModel &anchor)
{
    return anchor.live == QLatin1String("1")
        || anchor.live.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}
} // namespace

LQFamilyView::LQFamilyView(const QRectF &frame)
    : ui::View(frame)
{
    const qreal w = bounds().width();
    const qreal h = bounds().height();
    m_recommendTableView = makeTable({ 0, 0, w, h });
    // The family button is the table's header, not a row, so it stays when numberOfRowsInSection
    // hides the recommended anchor.
    auto header = std::make_shared<ui::View>(QRectF(0, 0, w, w));
    m_familyButton = std::make_shared<ui::Button>(QRectF(0, 0, w, w));
    m_familyButton->setImage(ui::Image::named(QStringLiteral("Live_Family")));
    m_familyButton->addTarget(
        ui::Control::TouchUpInside, [this](ui::Control &) { familyBtnClick(); });
    header->addSubview(m_familyButton);
    m_recommendTableView->setTableHeaderView(header);
    // Starts one panel width to the right, out of view until slide brings it to x 0.
    m_familyListTableView = makeTable({ w, 0, w, h });
}

LQFamilyView::~LQFamilyView()
{
    // Ended first, so that no late answer or animation end reaches a panel being torn down. The
    // tables are shared pointers and may outlive the panel, hence they also lose their raw
    // pointers to it.
    m_guard.end();
    for (ui::TableView *table : { m_recommendTableView.get(), m_familyListTableView.get() }) {
        table->setDataSource(nullptr);
        table->setDelegate(nullptr);
    }
}

std::shared_ptr<ui::View> LQFamilyView::fadingColumn(
    const QRectF &frame, const std::shared_ptr<LQFamilyView> &panel)
{
    auto column = std::make_shared<ui::View>(frame);
    column->setClipsToBounds(true);
    // Masked from one picture that is drawn again only when the panel changes.
    column->setShouldRasterize(true);
    auto fade = std::make_shared<ui::GradientLayer>(column->bounds());
    fade->setStartPoint(QPointF(0, 0));
    fade->setEndPoint(QPointF(0, 1));
    // Only the alpha of these colours matters in a mask. In a column 400 high the stops lie at 0,
    // 8, 392 and 400, so the contents fade over 8 points at each end.
    fade->setColors({ Qt::transparent, Qt::black, Qt::black, Qt::transparent });
    fade->setLocations({ 0, kPanelFade, 1 - kPanelFade, 1 });
    column->setMaskView(fade);
    panel->setFrame(column->bounds());
    column->addSubview(panel);
    return column;
}

std::shared_ptr<ui::TableView> LQFamilyView::makeTable(const QRectF &frame)
{
    auto table = std::make_shared<ui::TableView>(frame, ui::TableView::Style::Plain);
    table->setShowsVerticalScrollIndicator(false);
    table->setShowsHorizontalScrollIndicator(false);
    table->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    table->setBackgroundColor(Qt::transparent);
    table->registerClass<LQFamilyTableViewCell>(
        QString::fromLatin1(LQFamilyTableViewCell::kReuseId));
    // The empty space under the rows: a clear button as large as the table,
    // taken back out of the scroll room by the inset.
    auto background = std::make_shared<ui::Button>(QRectF(0, 0, frame.width(), frame.height()));
    background->addTarget(
        ui::Control::TouchUpInside, [this](ui::Control &) { onTapBackgroundView(); });
    table->setTableFooterView(background);
    // With rows 300 high in a table of 500, the footer makes the content 800 high and the inset of
    // -500 brings the scroll range back to the 300 of the rows.
    table->setContentInset({ 0, 0, -frame.height(), 0 });
    table->setDataSource(this);
    table->setDelegate(this);
    addSubview(table);
    return table;
}

void LQFamilyView::getRecommendAnchorWithRoomId(const QString &roomId)
{
    LQLiveHttpHelper::getRecommendAnchorWithRoomId(roomId,
        m_guard.bind([this](const Anchors &anchors) {
            // An empty answer keeps the recommendation already shown.
            if (anchors.isEmpty())
                return;
            m_recommendArray = anchors;
            // The first anchor alone decides for the whole table. The flag must be set before the
            // reload, which reads it through numberOfRowsInSection.
            m_shouldShowRecommendAnchor = isLive(*anchors.first());
            m_recommendTableView->reloadData();
        }),
        [](const QString &msg, int, const QVariantMap &) { LQDialogView::showDialog(msg); });
}

void LQFamilyView::getFamilyListWithRoomId(const QString &roomId)
{
    // familyBtnClick passes an empty id to ask again for the room remembered here.
    if (!roomId.isEmpty())
        m_roomId = roomId;
    LQLiveHttpHelper::getAnchorListWithRoomId(m_roomId,
        m_guard.bind([this](const Anchors &anchors) {
            if (!anchors.isEmpty())
                setFamilyArray(anchors);
        }),
        [](const QString &msg, int, const QVariantMap &) { LQDialogView::showDialog(msg); });
}

void LQFamilyView::showRecommendAnchor(bool show)
{
    // Returns before the flag changes, so the recommendation stays shown or hidden as it was.
    if (!m_recommendArray.isEmpty() && m_recommendArray.first()->uid == m_currentRoomId)
        return;
    m_shouldShowRecommendAnchor = show;
    m_recommendTableView->reloadData();
}

void LQFamilyView::familyBtnClick()
{
    // The slide does not wait for the answer: the list comes in with the rows it has, and they are
    // replaced when a non-empty answer arrives.
    getFamilyListWithRoomId({});
    slide(true);
}

void LQFamilyView::dismissFamilyList()
{
    slide(false);
}

void LQFamilyView::slide(bool listIn)
{
    const qreal w = bounds().width();
    const qreal h = bounds().height();
    // The tables swap places: at a width of 80, sliding in moves the recommendation from 0 to 80
    // and the list from 80 to 0. The size is captured by value, as it was when the slide began.
    ui::ViewAnimation::animate(
        kSlideSec,
        [this, w, h, listIn] {
            m_recommendTableView->setFrame({ listIn ? w : 0, 0, w, h });
            m_familyListTableView->setFrame({ listIn ? 0 : w, 0, w, h });
        },
        m_guard.bind([this, listIn](bool) {
            // Set only when the animation ends, so during a slide isShowFamilyList still gives the
            // former state. The bool passed to the completion is ignored.
            m_isShowFamilyList = listIn;
            LQNotificationCenter::sendNotificationWithName(kListShownNotification, listIn);
        }));
}

void LQFamilyView::clearData()
{
    // The remembered room and the recommendation flag are kept; both tables drop to no rows
    // because their arrays are empty.
    m_recommendArray.clear();
    m_familyArray.clear();
    m_recommendTableView->reloadData();
    m_familyListTableView->reloadData();
}

void LQFamilyView::setFamilyArray(const Anchors &anchors)
{
    m_familyArray = anchors;
    m_familyListTableView->reloadData();
}

void LQFamilyView::sendLike() const
{
    // Only a viewer likes the room, as on the rest of the overlay.
    if (!m_isPush)
        LQSocketBarHelper::socketSendLike();
}

void LQFamilyView::onTapBackgroundView()
{
    sendLike();
}

// The panel's touches stop here: the room's overlay behind it would send a
// second like and slide the list out from under a row before its tap ends.
void LQFamilyView::touchesBegan(const ui::TouchSet &, const ui::Event &)
{
    sendLike();
}

// A table other than the family list gets the recommended anchors.
const LQFamilyView::Anchors &LQFamilyView::anchorsOf(const ui::TableView &table) const
{
    return &table == m_familyListTableView.get() ? m_familyArray : m_recommendArray;
}

int LQFamilyView::numberOfRowsInSection(ui::TableView &table, int)
{
    // Hides the rows but keeps the array, so showRecommendAnchor can bring them back without a new
    // request.
    if (&table == m_recommendTableView.get() && !m_shouldShowRecommendAnchor)
        return 0;
    return int(anchorsOf(table).size());
}

ui::TableViewCell::Ptr LQFamilyView::cellForRowAtIndexPath(
    ui::TableView &table, const ui::IndexPath &path)
{
    auto cell
        = table.dequeueReusableCell(QString::fromLatin1(LQFamilyTableViewCell::kReuseId), path);
    const Anchors &anchors = anchorsOf(table);
    // A row past the end of the array returns the dequeued cell unfilled. The cast relies on
    // makeTable having registered this cell class under kReuseId.
    if (path.row < anchors.size())
        static_cast<LQFamilyTableViewCell &>(*cell).setupWithAnchor(*anchors.at(path.row),
            &table == m_familyListTableView.get() ? LQFamilyTableViewCell::Badge::Family
                                                  : LQFamilyTableViewCell::Badge::None);
    return cell;
}

qreal LQFamilyView::heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &)
{
    // At a width of 80 a row is 90 high; the cell's head and name take 56 + 2 + 14 = 72 of it, and
    // the rest is the gap to the next row.
    return bounds().width() + kPanelRowExtra;
}

void LQFamilyView::didSelectRowAtIndexPath(ui::TableView &table, const ui::IndexPath &path)
{
    // Deselected before the checks, so the row does not stay selected when there is no handler to
    // call.
    table.deselectRowAtIndexPath(path, true);
    const Anchors &anchors = anchorsOf(table);
    if (path.row >= anchors.size() || !familyAnchor)
        return;
    const LQFamilyAnchorModel &anchor = *anchors.at(path.row);
    familyAnchor(isLive(anchor), anchor.uid, anchor.face, anchor.streamUrl);
}
