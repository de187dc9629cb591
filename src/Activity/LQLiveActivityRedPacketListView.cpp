/*
 * Shows who took from one red bag: a background picture with a title, a masked table and a close
 * button. The constructor builds the views and then calls requestData; the reply goes through
 * loaded, which fills m_dataSource and reloads the table, and the table asks this view for its
 * counts, headers and cells. Callbacks that may come late test a token from m_guard before they
 * touch this view. Closing goes through dismissSelfWithAnimation, with or without the animation.
 */
#include "LQLiveActivityRedPacketListView.h"

#include "ActivityIndicator.h"
#include "Font.h"
#include "ImageView.h"
#include "LQButton.h"
#include "LQColor.h"
#include "LQDialogView.h"
#include "LQEmptyView.h"
#include "LQLiveActivityRedPacketCell.h"
#include "LQLiveActivityServices.h"
#include "Label.h"
#include "Log.h"
#include "TableView.h"
#include "ViewAnimation.h"

namespace
{

constexpr qreal kListTitleX = 0.16;
constexpr qreal kListTitleWidth = 0.68;
constexpr qreal kListTitleTop = 40;
constexpr qreal kListTitleHeight = 30;
constexpr int kListTitleFontPt = 16;
constexpr QSizeF kListAreaSize { 196, 238 };
constexpr qreal kListAreaDrop = 25.5;
constexpr qreal kListCloseSide = 25;
constexpr qreal kListCloseInset = 25;
constexpr qreal kListCloseTop = 15;
constexpr qreal kListIndicatorSide = 30;
constexpr qreal kListIndicatorDrop = 30;
constexpr qreal kListEmptySide = 40;
constexpr qreal kListDismissSec = 0.5;
constexpr qreal kListDismissDamping = 0.6;
constexpr qreal kListDismissVelocity = 0.6;
constexpr qreal kListDismissScale = 0.1;

} // namespace

LQLiveActivityRedPacketListView::LQLiveActivityRedPacketListView(
    const QRectF &frame, const QString &bid, const QString &roomId)
    : ui::View(frame)
    , m_bid(bid)
    , m_roomId(roomId)
    , m_bgImageView(std::make_shared<ui::ImageView>(bounds()))
    , m_titleLabel(std::make_shared<ui::Label>())
    , m_listContainer(std::make_shared<ui::View>())
    , m_listTableView(std::make_shared<ui::TableView>())
    , m_closeBtn(std::make_shared<LQButton>())
{
    const qreal w = bounds().width();
    m_bgImageView->setImage(ui::Image::named(QStringLiteral("live_activity_redpacket_bg_list")));
    m_bgImageView->setContentMode(ui::ContentMode::ScaleAspectFit);
    m_bgImageView->setUserInteractionEnabled(true);
    addSubview(m_bgImageView);

    // The two fractions leave equal margins: at a width of 300 the title starts at 48, is 204 wide
    // and leaves 48 on the right.
    m_titleLabel->setFrame(
        QRectF(kListTitleX * w, kListTitleTop, kListTitleWidth * w, kListTitleHeight));
    m_titleLabel->setFont(ui::Font::system(kListTitleFontPt));
    m_titleLabel->setTextColor(LQColor::colorWithHex(QStringLiteral("b80c2b")));
    m_titleLabel->setTextAlignment(Qt::AlignCenter);
    addSubview(m_titleLabel);

    m_listContainer->setFrame(QRectF(QPointF(), kListAreaSize));
    // Sits 25.5 below the middle: in a view 400 high the centre is at 225.5 and the top at 225.5 -
    // 119 = 106.5.
    m_listContainer->setCenter(bounds().center() + QPointF(0, kListAreaDrop));
    m_listContainer->setBackgroundColor(Qt::transparent);
    m_listContainer->setClipsToBounds(true);
    // The list shows only where the mask picture is opaque.
    auto mask = std::make_shared<ui::ImageView>(QRectF(QPointF(), kListAreaSize));
    mask->setImage(ui::Image::named(QStringLiteral("live_activity_redpacket_list_mask")));
    mask->setContentMode(ui::ContentMode::ScaleToFill);
    m_listContainer->setMaskView(mask);
    addSubview(m_listContainer);

    m_listTableView->setFrame(QRectF(QPointF(), kListAreaSize));
    m_listTableView->setBackgroundColor(Qt::transparent);
    m_listTableView->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    m_listTableView->setShowsVerticalScrollIndicator(false);
    m_listTableView->setShowsHorizontalScrollIndicator(false);
    m_listTableView->setAllowsSelection(false);
    m_listTableView->setBounces(false);
    // cellForRowAtIndexPath casts the dequeued cell to this class without a check, so the
    // identifier must stay registered with it.
    m_listTableView->registerClass<LQLiveActivityRedPacketCell>(
        LQLiveActivityRedPacketCell::kReuseIdentifier);
    m_listTableView->setDataSource(this);
    m_listTableView->setDelegate(this);
    m_listContainer->addSubview(m_listTableView);

    // At a width of 300, x is 300 - 25 - 25 = 250, which leaves 25 free on the right.
    m_closeBtn->setFrame(QRectF(
        w - kListCloseSide - kListCloseInset, kListCloseTop, kListCloseSide, kListCloseSide));
    m_closeBtn->setImage(ui::Image::named(QStringLiteral("live_activity_redpacket_icon_close")));
    m_closeBtn->imageView()->setContentMode(ui::ContentMode::ScaleAspectFit);
    m_closeBtn->addTarget(ui::Control::TouchUpInside, [this](ui::Control &) { onClickCloseBtn(); });
    addSubview(m_closeBtn);

    // Comes last because the answer uses the title, the table and the container, which must be set
    // up even if it arrives at once.
    requestData();
}

LQLiveActivityRedPacketListView::~LQLiveActivityRedPacketListView()
{
    // The table holds plain pointers to this view. Since it is shared and could outlive the view,
    // they are cleared here.
    m_listTableView->setDataSource(nullptr);
    m_listTableView->setDelegate(nullptr);
}

void LQLiveActivityRedPacketListView::requestData()
{
    m_indicator = std::make_shared<ui::ActivityIndicator>(ui::ActivityIndicator::Style::Gray);
    // Centred across and 30 below the middle: in a view of 300 by 400 it stands at 135, 215.
    m_indicator->setFrame(QRectF((width() - kListIndicatorSide) / 2,
        (height() - kListIndicatorSide) / 2 + kListIndicatorDrop, kListIndicatorSide,
        kListIndicatorSide));
    addSubview(m_indicator);
    m_indicator->startAnimating();
    const auto &request = LQLiveActivityServices::shared().requestRedPacketDetail;
    if (!request)
        return;
    // The callbacks capture this without owning it. The token tells them whether the view still
    // exists; if not, they leave every member alone, and a failure shows no dialog.
    const auto alive = m_guard.token();
    request(
        m_bid, m_roomId,
        [this, alive](const QVariantMap &reply) {
            if (alive)
                loaded(reply);
        },
        [this, alive](const QString &msg, int) {
            if (!alive)
                return;
            stopIndicator();
            LQLog(msg);
            LQDialogView::showDialog(msg);
        });
}

void LQLiveActivityRedPacketListView::loaded(const QVariantMap &reply)
{
    stopIndicator();
    m_titleLabel->setText(reply.value("title").toString());
    // Emptied first, so a second reply would replace the rows and not add to them.
    m_dataSource.clear();
    for (const QVariant &row : reply.value("info").toList())
        m_dataSource << LQBaseModel::initWithJsonDict<LQDetailModel>(row);
    // Only after m_dataSource is complete, since the table takes its row count and cells from it.
    m_listTableView->reloadData();
    if (!m_dataSource.isEmpty())
        return;
    m_emptyView = std::make_shared<LQEmptyView>(QRectF(0, 0, kListEmptySide, kListEmptySide));
    // Table and empty view share the container as parent, so the centre needs no conversion; it is
    // 98, 119.
    m_emptyView->setCenter(m_listTableView->center());
    m_listContainer->addSubview(m_emptyView);
}

void LQLiveActivityRedPacketListView::stopIndicator()
{
    if (!m_indicator)
        return;
    m_indicator->stopAnimating();
    m_indicator->removeFromSuperview();
    // Dropping the pointer makes a further call return at the test above.
    m_indicator.reset();
}

void LQLiveActivityRedPacketListView::dismissSelfWithAnimation(bool animate)
{
    // Runs on both paths before the view is removed; with animation that is at the start of the
    // closing, not at its end.
    if (closeClickHandler)
        closeClickHandler();
    if (!animate) {
        removeFromSuperview();
        return;
    }
    const auto alive = m_guard.token();
    ui::ViewAnimation::animateWithSpring(
        kListDismissSec, 0, kListDismissDamping, kListDismissVelocity,
        ui::ViewAnimation::LayoutSubviews,
        [this] {
            // Shrinks the view to a tenth, so the list area goes from 196 to 19.6 wide, while it
            // fades out. Removal waits for the completion callback, or there would be nothing left
            // to see moving.
            setTransform(QTransform::fromScale(kListDismissScale, kListDismissScale));
            setAlpha(0);
        },
        [this, alive](bool) {
            // The view may have been destroyed while the animation ran, so the token is tested
            // here too.
            if (alive)
                removeFromSuperview();
        });
}

void LQLiveActivityRedPacketListView::onClickCloseBtn()
{
    dismissSelfWithAnimation(true);
}

int LQLiveActivityRedPacketListView::numberOfSectionsInTableView(ui::TableView &)
{
    // Section 0 has no rows and exists for its header alone, which keeps a strip of kTopGap free
    // above the first grabber. The grabbers are section 1.
    return 2;
}

int LQLiveActivityRedPacketListView::numberOfRowsInSection(ui::TableView &, int section)
{
    return section == 0 ? 0 : int(m_dataSource.size());
}

ui::TableViewCell::Ptr LQLiveActivityRedPacketListView::cellForRowAtIndexPath(
    ui::TableView &table, const ui::IndexPath &path)
{
    auto cell = std::static_pointer_cast<LQLiveActivityRedPacketCell>(
        table.dequeueReusableCell(LQLiveActivityRedPacketCell::kReuseIdentifier, path));
    // The section can be ignored, as only section 1 has rows; path.row is then the index in
    // m_dataSource. at() needs an index in range, so the list must not change without a reload.
    const auto &row = m_dataSource.at(path.row);
    cell->setupCellWithNickname(row->nickname, row->face, row->level, row->num);
    return cell;
}

qreal LQLiveActivityRedPacketListView::heightForHeaderInSection(ui::TableView &, int section)
{
    return section == 0 ? kTopGap : 0;
}

ui::View::Ptr LQLiveActivityRedPacketListView::viewForHeaderInSection(ui::TableView &, int)
{
    // A clear view, so the background picture shows through the strip.
    auto header = std::make_shared<ui::View>();
    header->setBackgroundColor(Qt::transparent);
    return header;
}
