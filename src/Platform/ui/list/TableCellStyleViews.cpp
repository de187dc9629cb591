/*
 * Creates a cell's title, detail and picture the first time each is asked for, adds it to the
 * content view, and later gives it a frame suited to the cell's style. The getters fix fonts,
 * colours and alignment at creation, so a caller's later changes to them stay. layout() places the
 * picture first, because its right edge decides where the text area begins, then hands that area
 * to one routine per style. Parts that were never requested stay null, and the layout code works
 * around them.
 */
#include "TableCellStyleViews.h"

#include "Font.h"

#include <algorithm>
#include <limits>

namespace ui
{

namespace
{
constexpr qreal kMargin = 15;
constexpr qreal kGap = 10;
constexpr qreal kTitleShareWithDetail = 0.6; // of the width, when a detail shares the row
constexpr qreal kValue2TitleWidth = 67;
constexpr qreal kValue2Gap = 6;
constexpr qreal kSubtitleGap = 2;
constexpr qreal kTitleFontPt = 17;
constexpr qreal kDetailFontPt = 17;
constexpr qreal kSmallFontPt = 12;
constexpr qreal kValue2DetailFontPt = 15;
const QColor kTitleColor(Qt::black);
const QColor kValue1DetailColor(0x8E, 0x8E, 0x93);
const QColor kValue2TitleColor(0x00, 0x7A, 0xFF);

constexpr qreal kUnbounded = std::numeric_limits<qreal>::max();

// Measures a label at the given width with no height limit, so wrapped text reports its full
// height. The width is capped again because a label may answer with more than it was offered.
QSizeF fitted(const Label &label, qreal width)
{
    const QSizeF size = label.sizeThatFits(QSizeF(width, kUnbounded));
    return QSizeF(std::min(size.width(), width), size.height());
}

// A detail that is missing, hidden or empty must not take room from the title. Both
// layoutSideBySide and layoutStacked ask this before they divide the space.
bool shows(const std::shared_ptr<Label> &label)
{
    return label && !label->isHidden() && !label->text().isEmpty();
}
} // namespace

TableCellStyleViews::TableCellStyleViews(Style style, View &contentView)
    : m_style(style)
    , m_contentView(contentView)
{
}

Label &TableCellStyleViews::textLabel()
{
    if (!m_text) {
        m_text = std::make_shared<Label>();
        const bool value2 = m_style == Style::Value2;
        m_text->setFont(value2 ? Font::bold(kSmallFontPt) : Font::system(kTitleFontPt));
        m_text->setTextColor(value2 ? kValue2TitleColor : kTitleColor);
        if (value2)
            m_text->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_contentView.addSubview(m_text);
    }
    return *m_text;
}

Label *TableCellStyleViews::detailTextLabel()
{
    // Callers must check for null here, while textLabel() and imageView() create their view in any
    // style.
    if (m_style == Style::Default)
        return nullptr;
    if (!m_detail) {
        m_detail = std::make_shared<Label>();
        switch (m_style) {
        case Style::Value1:
            m_detail->setFont(Font::system(kDetailFontPt));
            m_detail->setTextColor(kValue1DetailColor);
            m_detail->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            break;
        case Style::Value2:
            m_detail->setFont(Font::system(kValue2DetailFontPt));
            break;
        default:
            m_detail->setFont(Font::system(kSmallFontPt));
            break;
        }
        m_contentView.addSubview(m_detail);
    }
    return m_detail.get();
}

ImageView &TableCellStyleViews::imageView()
{
    if (!m_image) {
        m_image = std::make_shared<ImageView>();
        m_image->setContentMode(ContentMode::ScaleAspectFit);
        // Index 0 puts the picture beneath labels that were added earlier, whatever order the
        // getters are called in.
        m_contentView.insertSubview(m_image, 0);
    }
    return *m_image;
}

void TableCellStyleViews::layout(const QRectF &bounds) const
{
    const qreal left = layoutImage(bounds);
    // Ends a margin before the right edge. A wide picture in a narrow row would make the width
    // negative, so it stops at zero.
    const QRectF area(left, 0, std::max(0.0, bounds.width() - left - kMargin), bounds.height());
    switch (m_style) {
    case Style::Default:
        if (m_text)
            m_text->setFrame(area);
        break;
    case Style::Value1:
        layoutSideBySide(area);
        break;
    case Style::Value2:
        layoutColumns(area);
        break;
    case Style::Subtitle:
        layoutStacked(area);
        break;
    }
}

// The picture sits at the left margin, no higher than the row; the text
// starts a margin after it.
qreal TableCellStyleViews::layoutImage(const QRectF &bounds) const
{
    if (!m_image || m_image->image().isNull() || m_image->isHidden()) {
        // A picture view with nothing to show gets an empty frame, so that it doesn't keep the
        // place of an earlier image, and the text starts at the plain margin.
        if (m_image)
            m_image->setFrame(QRectF(kMargin, 0, 0, 0));
        return kMargin;
    }
    QSizeF size = m_image->image().size();
    // Pictures are only ever shrunk. A 120 by 60 image in a row 44 high becomes 88 by 44, and the
    // text then starts at 15 + 88 + 15 = 118.
    if (size.height() > bounds.height())
        size.scale(size.width(), bounds.height(), Qt::KeepAspectRatio);
    m_image->setFrame(
        QRectF(kMargin, (bounds.height() - size.height()) / 2, size.width(), size.height()));
    return kMargin + size.width() + kMargin;
}

// Value1: the title keeps its width (up to a share of the row when a detail
// is shown); the detail takes the rest, right-aligned and as tall as its lines.
void TableCellStyleViews::layoutSideBySide(const QRectF &area) const
{
    const bool detail = shows(m_detail);
    qreal titleRight = area.left();
    if (m_text) {
        // In an area 300 wide the title may take 180 beside a visible detail, and all 300 without
        // one.
        const qreal limit = detail ? area.width() * kTitleShareWithDetail : area.width();
        const QSizeF size = fitted(*m_text, limit);
        m_text->setFrame(
            QRectF(area.left(), (area.height() - size.height()) / 2, size.width(), size.height()));
        titleRight = m_text->frame().right();
    }
    if (!m_detail)
        return;
    // The detail gets what the title really used up, not the rest of its share. A title filling
    // the whole area would leave -10 after the gap, hence the floor at zero.
    const qreal width = std::max(0.0, area.right() - titleRight - (m_text ? kGap : 0));
    const QSizeF size = fitted(*m_detail, width);
    // A detail with more lines than fit is cut to the row height, since centring a taller frame
    // would start it above the row.
    const qreal height = std::min(size.height(), area.height());
    m_detail->setFrame(QRectF(area.right() - width, (area.height() - height) / 2, width, height));
}

void TableCellStyleViews::layoutColumns(const QRectF &area) const
{
    if (m_text)
        m_text->setFrame(QRectF(area.left(), 0, kValue2TitleWidth, area.height()));
    if (m_detail) {
        // With no picture the area starts at 15, so the detail starts at 15 + 67 + 6 = 88 whatever
        // the title's length.
        const qreal left = area.left() + kValue2TitleWidth + kValue2Gap;
        m_detail->setFrame(QRectF(left, 0, std::max(0.0, area.right() - left), area.height()));
    }
}

void TableCellStyleViews::layoutStacked(const QRectF &area) const
{
    const QSizeF title = m_text ? fitted(*m_text, area.width()) : QSizeF();
    const bool detail = shows(m_detail);
    const QSizeF below = detail ? fitted(*m_detail, area.width()) : QSizeF();
    // Title and detail are centred as one block. In a row 44 high, a title of 20 and a detail of
    // 14 make 36 with the gap, so the block starts at 4 and the detail at 26. Without a visible
    // detail the title is centred alone.
    const qreal total = title.height() + (detail ? kSubtitleGap + below.height() : 0);
    const qreal top = std::max(0.0, (area.height() - total) / 2);
    if (m_text)
        m_text->setFrame(QRectF(area.left(), top, area.width(), title.height()));
    if (m_detail)
        m_detail->setFrame(
            QRectF(area.left(), top + title.height() + kSubtitleGap, area.width(), below.height()));
}

} // namespace ui
