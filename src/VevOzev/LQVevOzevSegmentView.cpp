/*
 * Builds a row of segment buttons with a sliding marker and a search button. Taps go through
 * clickOnSegment, which updates the selection and reports the tag through clickBtnBlock;
 * setSeleIndex moves the marker without a report. m_seleBtnTag is where the marker stands, and
 * both the relative move in setSeleIndex and the layout compute from it. The moves read button
 * widths, so the view must have been laid out before they give a useful position.
 */
#include "LQVevOzevSegmentView.h"

#include "Button.h"
#include "Font.h"
#include "ImageView.h"
#include "LQThemeImageCenter.h"
#include "LQVevOzevStyle.h"
#include "ViewAnimation.h"

namespace
{
const QColor kSegmentSelected(0x21, 0x22, 0x23);
const QColor kSegmentTitle(0x88, 0x88, 0x88);
constexpr qreal kSegmentSearchSide = 44;
constexpr qreal kSegmentSearchPlate = 32;
constexpr qreal kSegmentNarrowSize[2] = { 20, 3 };
constexpr qreal kSegmentFont = 15;
const QStringList kSegmentTitles { QStringLiteral("热门"), QStringLiteral("最新"),
    QStringLiteral("附近"), QStringLiteral("关注"), QStringLiteral("福利") };
enum SegmentTag { Hot = 0, Latest = 1, Nearby = 2, Followed = 3 };
} // namespace

LQVevOzevSegmentView::LQVevOzevSegmentView(const QRectF &frame)
    : ui::View(frame)
{
    setBackgroundColor(Qt::white);
    m_btnBackgroundView = std::make_shared<ui::View>();
    addSubview(m_btnBackgroundView);
    for (int tag = 0; tag < kSegments; ++tag) {
        auto button = std::make_shared<ui::Button>();
        button->setTag(tag);
        button->setTitle(kSegmentTitles.at(tag), ui::Control::Normal);
        button->setTitleColor(kSegmentTitle, ui::Control::Normal);
        button->titleLabel()->setFont(ui::Font::system(kSegmentFont));
        // The other segments get no colour of their own for the selected state.
        if (tag == Hot || tag == Latest || tag == Followed)
            button->setTitleColor(kSegmentSelected, ui::Control::Selected);
        // The button owns this handler, so it captures a raw pointer; a shared one would make the
        // button keep itself alive.
        button->addTarget(ui::Control::TouchUpInside,
            [this, raw = button.get()](ui::Control &) { clickOnSegment(*raw); });
        m_btnBackgroundView->addSubview(button);
        m_segments.push_back(button);
    }
    m_searchBtn = std::make_shared<ui::Button>();
    m_searchBtn->setTag(kSearchTag);
    // The theme's search pictures are white: they sit on a dark round plate.
    m_searchBtn->setBackgroundColor(kSegmentSelected);
    // Half the plate's side makes the 32-point square a circle.
    m_searchBtn->setCornerRadius(kSegmentSearchPlate / 2);
    m_searchBtn->imageView()->setContentMode(ui::ContentMode::ScaleAspectFit);
    m_searchBtn->addTarget(
        ui::Control::TouchUpInside, [this](ui::Control &) { clickOnSegment(*m_searchBtn); });
    addSubview(m_searchBtn);
    m_narrow = std::make_shared<ui::ImageView>();
    m_narrow->setBackgroundColor(LQVevOzevStyle::kSelectedTitle);
    addSubview(m_narrow);
    m_boardNarrow = std::make_shared<ui::ImageView>();
    m_boardNarrow->setBackgroundColor(kSegmentSelected);
    addSubview(m_boardNarrow);
    // The first selection is set directly rather than through clickOnSegment, so nothing is
    // reported during construction.
    m_seleBtn = m_segments.at(Hot);
    m_seleBtn->setSelected(true);
    setSearchImages();
    // The pictures are fetched from the theme again when this notification arrives, which replaces
    // those set above.
    m_observer.observe(kSearchIconNotification, [this](const auto &) { setSearchImages(); });
}

void LQVevOzevSegmentView::setSearchImages()
{
    auto &theme = LQThemeImageCenter::sharedCenter();
    m_searchBtn->setImage(theme.searchImage_normal(), ui::Control::Normal);
    m_searchBtn->setImage(theme.searchImage_highlight(), ui::Control::Selected);
}

void LQVevOzevSegmentView::clickOnSegment(ui::Button &button)
{
    const int tag = button.tag();
    // The search button's tag equals kSegments, so it skips this block: marker and selection stay,
    // and the tap is only recorded and reported.
    if (tag < kSegments) {
        // The target is absolute, independent of where the marker is: with segments 66.2 wide, tag
        // 2 gives 132.4 + 33.1 = 165.5.
        const qreal centreX = m_btnBackgroundView->frame().x() + tag * button.frame().width()
            + button.frame().width() / 2;
        ui::ViewAnimation::animate(kMoveSec, [this, centreX] {
            m_narrow->setCenter({ centreX, m_narrow->center().y() });
        });
        m_seleBtnTag = tag;
        // Deselecting comes first, so a tap on the segment already selected leaves it selected.
        m_seleBtn->setSelected(false);
        button.setSelected(true);
        m_seleBtn = m_segments.at(size_t(tag));
    }
    // Takes the search tag too, so after a search tap it is 5 while m_seleBtnTag still names a
    // segment.
    m_seleIndex = tag;
    if (clickBtnBlock)
        clickBtnBlock(tag);
}

void LQVevOzevSegmentView::setSeleIndex(int index)
{
    // An index outside 0 to 4 is ignored, the search tag included.
    if (index > kSegments - 1 || index < 0)
        return;
    // The move is relative to the marker's segment, so it must be computed before m_seleBtnTag
    // changes: from 1 to 3 at width 66.2 it is 132.4.
    const qreal shift = m_seleBtn->frame().width() * (index - m_seleBtnTag);
    ui::ViewAnimation::animate(kMoveSec, [this, shift] { m_narrow->setX(m_narrow->x() + shift); });
    m_seleBtnTag = index;
    m_seleBtn->setSelected(false);
    m_seleBtn = m_segments.at(Hot);
    m_seleBtn->setSelected(true);
}

void LQVevOzevSegmentView::placeSegments()
{
    const qreal h = bounds().height();
    const qreal stripWidth = bounds().width() - kSegmentSearchSide;
    m_btnBackgroundView->setFrame({ 0, 0, stripWidth, h });
    // The strip leaves 44 points for the search button: a width of 375 gives 331 / 5 = 66.2 a
    // segment.
    const qreal segmentWidth = stripWidth / kSegments;
    for (int tag = 0; tag < kSegments; ++tag)
        m_segments.at(size_t(tag))->setFrame({ tag * segmentWidth, 0, segmentWidth, h });
    m_searchBtn->setFrame({ stripWidth + (kSegmentSearchSide - kSegmentSearchPlate) / 2,
        (h - kSegmentSearchPlate) / 2, kSegmentSearchPlate, kSegmentSearchPlate });
    // The marker is put under the first segment here, whatever is selected; layoutSubviews shifts
    // it afterwards.
    m_narrow->setFrame(
        { m_btnBackgroundView->frame().x() + (segmentWidth - kSegmentNarrowSize[0]) / 2,
            h - kSegmentNarrowSize[1] - 2, kSegmentNarrowSize[0], kSegmentNarrowSize[1] });
    m_boardNarrow->setFrame({ 0, h - 0.5, bounds().width(), 0.5 });
}

void LQVevOzevSegmentView::layoutSubviews()
{
    ui::View::layoutSubviews();
    placeSegments();
    // Must follow placeSegments, which resets the marker; otherwise each layout would add another
    // shift. For tag 2 at width 66.2, 23.1 + 132.4 = 155.5, whose centre 165.5 matches
    // clickOnSegment.
    m_narrow->setX(m_narrow->x() + m_segments.at(Hot)->frame().width() * m_seleBtnTag);
}
