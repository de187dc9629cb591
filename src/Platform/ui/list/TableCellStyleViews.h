#pragma once

#include "ImageView.h"
#include "Label.h"

#include <memory>

namespace ui
{

// The labels and picture of a table cell's built-in styles, made on first use
// inside the cell's content view and placed by the style:
// - Default: picture, then the title;
// - Value1: title on the left, grey detail on the right (several lines when
//   the detail's numberOfLines allows);
// - Value2: a small blue title in a narrow right-aligned column, then the detail;
// - Subtitle: title with a small detail under it.
class TableCellStyleViews
{
public:
    enum class Style { Default, Value1, Value2, Subtitle };

    TableCellStyleViews(Style style, View &contentView);

    Label &textLabel();
    // nullptr for the default style, which has no detail.
    Label *detailTextLabel();
    ImageView &imageView();

    // Places whatever was made in the content view's bounds.
    void layout(const QRectF &bounds) const;

private:
    qreal layoutImage(const QRectF &bounds) const;
    void layoutSideBySide(const QRectF &area) const;
    void layoutColumns(const QRectF &area) const;
    void layoutStacked(const QRectF &area) const;

    Style m_style;
    View &m_contentView;
    std::shared_ptr<Label> m_text;
    std::shared_ptr<Label> m_detail;
    std::shared_ptr<ImageView> m_image;
};

} // namespace ui
