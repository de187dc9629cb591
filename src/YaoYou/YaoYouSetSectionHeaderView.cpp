/*
 * Draws the heading of a folding group: colour strip, title, friend count and arrow, under a
 * button that covers the whole view. The heading doesn't fold anything itself: a tap calls
 * sectionHeaderClick, and the owner answers with setIsStrentch, which stores the state and swaps
 * the arrow. The type must be set first, because the arrow's picture name is built from the tag
 * that this step puts on the button.
 */
#include "YaoYouSetSectionHeaderView.h"

#include "Button.h"
#include "Font.h"
#include "ImageView.h"
#include "LQYaoYouStyle.h"
#include "Label.h"
#include "ViewAnimation.h"

namespace
{
constexpr qreal kStripWidth = 4;
constexpr qreal kTitleX = 20;
constexpr qreal kTitleFont = 16;
constexpr qreal kCountFont = 13;
constexpr qreal kCountWidth = 60;
constexpr qreal kArrowSide = 12;
constexpr qreal kArrowRight = 15;
constexpr qreal kSeparatorHeight = 0.5;
const QColor kTitleColor { 0x33, 0x33, 0x33 };
const QColor kCountColor { 0x99, 0x99, 0x99 };
} // namespace

YaoYouSetSectionHeaderView::YaoYouSetSectionHeaderView(const QRectF &frame)
    : ui::View(frame)
{
    m_backView = std::make_shared<ui::View>();
    m_backView->setBackgroundColor(Qt::white);
    m_typeColorBg = std::make_shared<ui::ImageView>();
    m_setNameLabel = std::make_shared<ui::Label>();
    m_setNameLabel->setFont(ui::Font::system(kTitleFont));
    m_setNameLabel->setTextColor(kTitleColor);
    m_friendCountLabel = std::make_shared<ui::Label>();
    m_friendCountLabel->setFont(ui::Font::system(kCountFont));
    m_friendCountLabel->setTextColor(kCountColor);
    m_friendCountLabel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_arrowImageView = std::make_shared<ui::ImageView>();
    m_seperator = std::make_shared<ui::ImageView>();
    m_seperator->setBackgroundColor(LQYaoYouStyle::kSeparator);
    m_coverButton = std::make_shared<ui::Button>();
    // Order matters: the white back goes in first, beneath the rest, and the cover button last, so
    // that it lies over the labels and pictures and gets their touches.
    for (const auto &part : std::initializer_list<ui::View::Ptr> { m_backView, m_typeColorBg,
             m_setNameLabel, m_friendCountLabel, m_arrowImageView, m_seperator, m_coverButton })
        addSubview(part);
    m_coverButton->addTarget(ui::Control::TouchDown,
        [this](ui::Control &) { m_backView->setBackgroundColor(LQYaoYouStyle::kSeparator); });
    // The pressed colour is set at once on touch down and fades back to white when the touch ends
    // or leaves.
    m_coverButton->addTarget(
        ui::Control::TouchUpInside | ui::Control::TouchDragExit | ui::Control::TouchCancel,
        [this](ui::Control &) {
            ui::ViewAnimation::animate(kFadeSec, 0, ui::ViewAnimation::AllowUserInteraction,
                [this] { m_backView->setBackgroundColor(Qt::white); });
        });
    m_coverButton->addTarget(ui::Control::TouchUpInside, [this](ui::Control &) {
        // Without a callback the tap still shows its colour change but does nothing more.
        if (sectionHeaderClick)
            sectionHeaderClick();
    });
}

// Turns the section index, from 0, into a tag, from 1: type 0 gives "yaoyou_item_head_bg_1" and
// "indicator_right_1". A type outside the groups blanks the title and leaves pictures and tag as
// they were. The closed arrow is drawn without resetting m_isStrentch, so calling this on an open
// heading would make the two disagree.
void YaoYouSetSectionHeaderView::initSectionHeaderwithSectionType(int type)
{
    if (type < 0 || type >= LQYaoYouStyle::kGroupCount) {
        m_setNameLabel->setText(QString());
        return;
    }
    const int tag = type + 1;
    m_setNameLabel->setText(LQYaoYouStyle::kGroupTitles.at(type));
    m_stripImageName = QStringLiteral("yaoyou_item_head_bg_%1").arg(tag);
    m_typeColorBg->setImage(ui::Image::named(m_stripImageName));
    m_coverButton->setTag(tag);
    setArrow(QStringLiteral("indicator_right_%1").arg(tag));
}

// With tag 2, opening picks "indicator_down_2" and closing "indicator_right_2". The rows don't
// change until the owner reloads the section.
void YaoYouSetSectionHeaderView::setIsStrentch(bool open)
{
    m_isStrentch = open;
    setArrow((open ? QStringLiteral("indicator_down_%1") : QStringLiteral("indicator_right_%1"))
                 .arg(m_coverButton->tag()));
}

void YaoYouSetSectionHeaderView::setArrow(const QString &name)
{
    m_arrowImageName = name;
    m_arrowImageView->setImage(ui::Image::named(name));
}

void YaoYouSetSectionHeaderView::layoutSubviews()
{
    ui::View::layoutSubviews();
    const QRectF box = bounds();
    m_backView->setFrame(box);
    m_coverButton->setFrame(box);
    m_typeColorBg->setFrame({ 0, 0, kStripWidth, box.height() });
    m_setNameLabel->setFrame({ kTitleX, 0, box.width() / 2, box.height() });
    // The right side is laid out from the edge inwards. At width 375 the arrow starts at 375 - 15
    // - 12 = 348 and the count spans 280 to 340, leaving a gap of 8; the title runs from 20 to
    // 207.5.
    const qreal arrowX = box.width() - kArrowRight - kArrowSide;
    m_arrowImageView->setFrame({ arrowX, (box.height() - kArrowSide) / 2, kArrowSide, kArrowSide });
    m_friendCountLabel->setFrame({ arrowX - 8 - kCountWidth, 0, kCountWidth, box.height() });
    // The line lies inside the bottom edge: at height 44 it starts at 43.5.
    m_seperator->setFrame({ 0, box.height() - kSeparatorHeight, box.width(), kSeparatorHeight });
}
