/*
 * A white panel with one centred line of grey text, placed 60 points below its top.
 */
#include "LQBoardEmptyView.h"

#include "LQBoardStyle.h"

#include "Font.h"
#include "Label.h"

namespace
{
constexpr qreal kGuardEmptyTextTop = 60;
const QColor kGuardEmptyText(0x89, 0x89, 0x89);
} // namespace

LQBoardEmptyView::LQBoardEmptyView(const QRectF &frame)
    : ui::View(frame)
{
    setBackgroundColor(Qt::white);
    setTag(kTag);
    m_textLabel = LQBoardStyle::label(ui::Font::system(14), kGuardEmptyText);
    m_textLabel->setTextAlignment(Qt::AlignCenter);
    m_textLabel->setText(kText);
    addSubview(m_textLabel);
}

void LQBoardEmptyView::layoutSubviews()
{
    // The label spans the full width, so the centred text stays in the middle when the view is
    // resized.
    m_textLabel->setFrame({ 0, kGuardEmptyTextTop, bounds().width(), 24 });
}
