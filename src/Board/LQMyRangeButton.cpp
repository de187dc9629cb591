/*
 * Shows a title and a rank on a translucent bar, with one button over both that passes taps to
 * clickHandler. setupTitle decides what the two labels read and can be called again when the rank
 * changes. layoutSubviews splits the width between the labels, and slideIntoPlace animates only
 * the bar's y, starting from wherever its frame put it.
 */
#include "LQMyRangeButton.h"

#include "LQBoardStyle.h"

#include "Button.h"
#include "Font.h"
#include "Label.h"
#include "Screen.h"
#include "ViewAnimation.h"

namespace
{
constexpr qreal kRangeLeftInset = 12;
constexpr qreal kRangeRightInset = 8;
constexpr qreal kRangeBackgroundAlpha = 0.6;
constexpr qreal kRangeNavigationHeight = 64;
} // namespace

LQMyRangeButton::LQMyRangeButton(const QRectF &frame, const QString &title, const QString &range)
    : ui::View(frame)
{
    setBackgroundColor(QColor(0, 0, 0, int(255 * kRangeBackgroundAlpha)));
    m_titleLabel = LQBoardStyle::label(ui::Font::system(14), Qt::white);
    m_rangeLabel = LQBoardStyle::label(LQBoardStyle::georgia(14), Qt::white);
    m_rangeLabel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_button = std::make_shared<ui::Button>();
    // A tap without a clickHandler has no effect.
    m_button->addTarget(ui::Control::TouchUpInside, [this](ui::Control &) {
        if (clickHandler)
            clickHandler();
    });
    addSubview(m_titleLabel);
    addSubview(m_rangeLabel);
    // The button goes in after the labels so that it lies over them, and setupTitle comes last
    // because it writes to labels that must already exist.
    addSubview(m_button);
    setupTitle(title, range);
}

void LQMyRangeButton::setupTitle(const QString &title, const QString &range)
{
    m_title = title;
    // A blank stands in for an empty rank, so range() then returns a single space and not an empty
    // string. A rank of "3" reads "3 >".
    m_range = range.isEmpty() ? QStringLiteral(" ") : range;
    if (m_range != QLatin1String("0") && m_range != LQBoardStyle::kNoRank) {
        m_rangeLabel->setText(QStringLiteral("%1 >").arg(m_range));
    } else {
        // The replacement is stored in m_title, so title() returns it and not the caller's text,
        // whereas range() still returns "0" if that was passed.
        m_title = QStringLiteral("我的排名");
        m_rangeLabel->setText(LQBoardStyle::kNoRank);
    }
    if (m_rangeLabel->text() == LQBoardStyle::kNoRank)
        m_rangeLabel->setFont(LQBoardStyle::georgia(14));
    m_titleLabel->setText(m_title);
}

void LQMyRangeButton::layoutSubviews()
{
    const QSizeF size = bounds().size();
    // On a bar 375 wide each label gets (375 - 12 - 8) / 2 = 177.5.
    const qreal half = (size.width() - kRangeLeftInset - kRangeRightInset) / 2;
    m_titleLabel->setFrame({ kRangeLeftInset, 0, half, size.height() });
    m_rangeLabel->setFrame({ size.width() / 2, 0, half, size.height() });
    m_button->setFrame(bounds());
}

void LQMyRangeButton::slideIntoPlace(qreal durationSec)
{
    // The y is relative to a page that begins below the navigation area, hence the extra 64: a bar
    // 49 high on a screen of 667 goes to 667 - 49 - 64 = 554.
    const qreal top
        = ui::Screen::main().bounds().height() - bounds().height() - kRangeNavigationHeight;
    // The weak pointer lets the bar be destroyed before the animation block runs; the block then
    // does nothing. The bar must be owned by a shared_ptr for shared_from_this to work.
    const std::weak_ptr<ui::View> bar = shared_from_this();
    ui::ViewAnimation::animate(durationSec, [bar, top] {
        if (const auto shown = bar.lock())
            shown->setY(top);
    });
}
