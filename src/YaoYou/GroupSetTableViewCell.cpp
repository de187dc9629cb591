/*
 * Builds a row of equal buttons, one per group title, and reports which one was tapped. The
 * constructor makes the buttons and keeps them in m_buttons by index; layoutSubviews later spreads
 * them over the width by the same index.
 */
#include "GroupSetTableViewCell.h"

#include "Button.h"
#include "Font.h"
#include "LQYaoYouStyle.h"

namespace
{
constexpr qreal kInset = 8;
constexpr qreal kGap = 8;
constexpr qreal kFontSize = 14;
constexpr qreal kGroupCorner = 4;
} // namespace

GroupSetTableViewCell::GroupSetTableViewCell(const QString &reuseIdentifier)
    : ui::TableViewCell(Style::Default, reuseIdentifier)
{
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(LQYaoYouStyle::kListBackground);
    for (int i = 0; i < LQYaoYouStyle::kGroupCount; ++i) {
        auto button = std::make_shared<ui::Button>();
        button->setTitle(LQYaoYouStyle::kGroupTitles.at(i));
        button->setTitleColor(LQYaoYouStyle::kAccent);
        button->titleLabel()->setFont(ui::Font::system(kFontSize));
        button->setBackgroundColor(Qt::white);
        button->setCornerRadius(kGroupCorner);
        button->setBorderColor(LQYaoYouStyle::kAccent);
        button->setBorderWidth(0.5);
        // The pictures keep their look while pressed.
        button->setAdjustsImageWhenHighlighted(false);
        button->setTag(i);
        // i is captured by value, so each button still reports its own index after the loop has
        // ended.
        button->addTarget(ui::Control::TouchUpInside, [this, i](ui::Control &) {
            if (groupSetBlock)
                groupSetBlock(i);
        });
        contentView().addSubview(button);
        m_buttons.at(size_t(i)) = button;
    }
}

void GroupSetTableViewCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    const QRectF box = contentView().bounds();
    const int count = LQYaoYouStyle::kGroupCount;
    // Four buttons at a width of 375 get (375 - 16 - 24) / 4 = 83.75 each, and the last one ends
    // at 367, the inset of 8 short of the edge.
    const qreal width = (box.width() - 2 * kInset - (count - 1) * kGap) / count;
    for (int i = 0; i < count; ++i)
        m_buttons.at(size_t(i))->setFrame(
            { kInset + i * (width + kGap), kInset / 2, width, box.height() - kInset });
}
