/*
 * Paints a section title inside a fixed side inset: bold and vertically centred on a light
 * background for plain tables, regular and near the bottom edge for grouped ones.
 */
#include "TableSectionTitleView.h"

#include "Font.h"

#include <QFont>
#include <QPainter>

namespace ui
{

namespace
{
constexpr qreal kTitleInset = 15;
constexpr int kPlainTitlePixels = 14;
constexpr int kGroupedTitlePixels = 13;
const QColor kPlainBackground(0xF7, 0xF7, 0xF7);
const QColor kPlainTitleColor(0x33, 0x33, 0x33);
const QColor kGroupedTitleColor(0x6D, 0x6D, 0x72);
} // namespace

TableSectionTitleView::TableSectionTitleView(const QString &title, bool grouped)
    : m_title(title)
    , m_grouped(grouped)
{
    if (!grouped)
        setBackgroundColor(kPlainBackground);
}

void TableSectionTitleView::draw(QPainter &painter, const QRectF &)
{
    painter.setFont(Font::system(m_grouped ? kGroupedTitlePixels : kPlainTitlePixels,
        m_grouped ? Font::Weight::Regular : Font::Weight::Bold));
    painter.setPen(m_grouped ? kGroupedTitleColor : kPlainTitleColor);
    // The bottom edge is raised by 6 for grouped titles, which are aligned to it, so their text
    // doesn't touch the row that follows.
    const QRectF area = bounds().adjusted(kTitleInset, 0, -kTitleInset, m_grouped ? -6 : 0);
    painter.drawText(
        area, Qt::AlignLeft | (m_grouped ? Qt::AlignBottom : Qt::AlignVCenter), m_title);
}

} // namespace ui
