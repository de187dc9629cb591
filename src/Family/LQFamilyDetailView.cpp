/*
 * Shows one family's detail: a header with the host above a ranked list of members. Construction
 * builds the table and then sends the request; the reply arrives in answered(), which fills the
 * header, stores the members and reloads the table, or puts up an empty view. The table takes its
 * rows from m_dataSource through the data source and delegate methods here. Taps on the host and
 * on a member both end in memberClickHandler.
 */
#include "LQFamilyDetailView.h"

#include "LQFamilyDetailHeaderView.h"
#include "LQFamilyDetailMemberCell.h"
#include "LQFamilyStyle.h"

#include "ImageView.h"
#include "LQBoardHttpHelper.h"
#include "LQEmptyView.h"
#include "Label.h"
#include "Log.h"
#include "Screen.h"

namespace
{
constexpr qreal kDetailSectionHeight = 40;
constexpr qreal kDetailHairline = 0.5;
constexpr qreal kDetailEmptySide = 100;
constexpr qreal kDetailEmptyBelowHeader = 80;
} // namespace

LQFamilyDetailView::LQFamilyDetailView(const QRectF &frame, const QString &fid, bool isLastWeek)
    : ui::View(frame)
    , m_fid(fid)
    , m_isLastWeek(isLastWeek)
{
    setBackgroundColor(Qt::white);
    setupTable();
    // Sent after setupTable(), because the reply uses the table and the header.
    requestData();
}

LQFamilyDetailView::~LQFamilyDetailView()
{
    // The guard wraps the reply and the host tap, both of which capture this, so it is ended
    // before anything else is taken down.
    m_guard.end();
    // The table was given this view as a plain pointer and is held by shared pointer, so it could
    // outlive the view; clearing both links keeps it from calling back.
    m_tableView->setDataSource(nullptr);
    m_tableView->setDelegate(nullptr);
}

void LQFamilyDetailView::setupTable()
{
    const qreal w = ui::Screen::main().bounds().width();
    m_tableView = std::make_shared<ui::TableView>(bounds(), ui::TableView::Style::Plain);
    m_tableView->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    m_tableView->setBackgroundColor(Qt::transparent);
    m_tableView->registerClass<LQFamilyDetailMemberCell>(
        QString::fromLatin1(LQFamilyDetailMemberCell::kReuseId));
    // An empty header of the same height reserves the space that the real header fills from behind
    // the rows. Interaction is off so that it does not take the taps meant for the host.
    auto clearHead = std::make_shared<ui::View>(QRectF(0, 0, w, LQFamilyStyle::kHeaderHeight));
    clearHead->setUserInteractionEnabled(false);
    m_tableView->setTableHeaderView(clearHead);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    addSubview(m_tableView);
    m_headerView
        = std::make_shared<LQFamilyDetailHeaderView>(QRectF(0, 0, w, LQFamilyStyle::kHeaderHeight));
    // memberClickHandler is looked up at the time of the tap, so the owner can assign it after
    // construction.
    m_headerView->hostClickHandler = m_guard.bind([this](const QString &uid) {
        if (memberClickHandler)
            memberClickHandler(uid);
    });
    m_tableView->insertSubview(m_headerView, 0);
}

void LQFamilyDetailView::requestData()
{
    LQBoardHttpHelper::requestFamilyDetailWithFid(m_fid, m_isLastWeek,
        m_guard.bind(
            [this](int status, const std::shared_ptr<LQFamilyModel> &head,
                const LQBoardHttpHelper::Members &members) { answered(status, head, members); }),
        [](const QString &msg, int code) {
            LQLog(QStringLiteral("请求家族详情出错：%1 (%2)").arg(msg).arg(code));
        });
}

// Status 2 shows the empty view and leaves the stored members alone. With other statuses the
// header and the list are both replaced, and a null head simply resets the header. An empty member
// list is still reloaded, so old rows go before the empty view appears.
void LQFamilyDetailView::answered(int status, const std::shared_ptr<LQFamilyModel> &head,
    const QList<std::shared_ptr<LQFamilyModel>> &members)
{
    if (status == 2) {
        initEmptyView();
        m_tableView->setScrollEnabled(false);
        // The bare status comes before the family's host.
        if (head)
            m_headerView->setupHeadViewWithModel(head);
        return;
    }
    removeEmptyView();
    m_tableView->setScrollEnabled(true);
    m_headerView->setupHeadViewWithModel(head);
    // Stored before the reload, since the table asks for its cells from this list.
    m_dataSource = members;
    m_tableView->reloadData();
    if (members.isEmpty()) {
        initEmptyView();
        m_tableView->setScrollEnabled(false);
    }
}

void LQFamilyDetailView::initEmptyView()
{
    // Removing the earlier one first keeps repeated calls from stacking empty views.
    removeEmptyView();
    const qreal w = ui::Screen::main().bounds().width();
    // Centred across the screen, at x 137.5 for a width of 375, and 80 points below the header.
    m_emptyView = std::make_shared<LQEmptyView>(QRectF((w - kDetailEmptySide) / 2,
        m_headerView->bounds().height() + kDetailEmptyBelowHeader, kDetailEmptySide,
        kDetailEmptySide));
    m_emptyView->contentLabel->setText(kEmptyText);
    // Added to this view rather than the table, so it lies over the list and does not scroll with
    // it.
    addSubview(m_emptyView);
}

void LQFamilyDetailView::removeEmptyView()
{
    if (m_emptyView)
        m_emptyView->removeFromSuperview();
    m_emptyView.reset();
}

void LQFamilyDetailView::layoutSubviews()
{
    m_tableView->setFrame(bounds());
}

ui::TableViewCell::Ptr LQFamilyDetailView::cellForRowAtIndexPath(
    ui::TableView &table, const ui::IndexPath &path)
{
    // The cast below holds because setupTable() registered this class under the same id.
    auto cell
        = table.dequeueReusableCell(QString::fromLatin1(LQFamilyDetailMemberCell::kReuseId), path);
    // A row beyond the list returns the cell unfilled instead of reading past the end. Places
    // count from 1, so row 0 shows "1".
    if (path.row < m_dataSource.size())
        static_cast<LQFamilyDetailMemberCell &>(*cell).setupCellWithModel(
            m_dataSource.at(path.row), QString::number(path.row + 1));
    return cell;
}

qreal LQFamilyDetailView::heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &)
{
    return LQFamilyStyle::kRowHeight;
}

qreal LQFamilyDetailView::heightForHeaderInSection(ui::TableView &, int)
{
    return kDetailSectionHeight;
}

ui::View::Ptr LQFamilyDetailView::viewForHeaderInSection(ui::TableView &table, int)
{
    const qreal w = table.bounds().width();
    auto strip = std::make_shared<ui::View>(QRectF(0, 0, w, kDetailSectionHeight));
    strip->setBackgroundColor(Qt::white);
    auto title = std::make_shared<ui::ImageView>(
        ui::Image::named(QStringLiteral("icon_family_charm_rank")));
    title->sizeToFit();
    // Set after sizeToFit(), so the picture keeps its natural size with its middle at half the
    // width and 20 points down.
    title->setCenter({ w / 2, kDetailSectionHeight / 2 });
    strip->addSubview(title);
    auto line = std::make_shared<ui::View>(QRectF(0, 0, w, kDetailHairline));
    line->setBackgroundColor(LQFamilyStyle::kHairline);
    strip->addSubview(line);
    return strip;
}

void LQFamilyDetailView::didSelectRowAtIndexPath(ui::TableView &table, const ui::IndexPath &path)
{
    // Deselected at once, before the checks, so a row that leads nowhere does not stay selected.
    table.deselectRowAtIndexPath(path, false);
    if (path.row >= m_dataSource.size())
        return;
    const QString uid = m_dataSource.at(path.row)->uid;
    if (!uid.isEmpty() && memberClickHandler)
        memberClickHandler(uid);
}

void LQFamilyDetailView::scrollViewDidScroll(ui::ScrollView &scrollView)
{
    // The table reports here as its delegate; the header is adjusted from the vertical offset on
    // each scroll.
    LQFamilyStyle::stretchHeader(*m_headerView, scrollView.contentOffset().y());
}
