#pragma once

#include "TextLayout.h"
#include "View.h"

#include <memory>

namespace ui
{

// Shows text laid out elsewhere, often on a worker. It keeps that layout for
// as long as its width breaks the lines alike (from the layout's used width
// up to the width it was laid out in), so a reused row never shapes text
// while a frame is drawn; at another width it lays the text out once itself.
// The text is drawn from the top left.
class LayoutLabel : public View
{
public:
    explicit LayoutLabel(const QRectF &frame = {});

    // The text, the style it is laid out with and, when there is one, its
    // layout made elsewhere.
    void setTextLayout(const AttributedString &text, const TextStyle &style,
        std::shared_ptr<const TextLayout> layout);
    void clear();
    const AttributedString &attributedText() const { return m_text; }
    const TextStyle &textStyle() const { return m_style; }
    // The layout drawn at the current width; null without text.
    std::shared_ptr<const TextLayout> currentLayout() const;
    // How many layouts the label had to make itself.
    int ownLayoutCount() const { return m_ownLayouts; }
    // The text index under a point of the label, -1 for none.
    int characterIndexAt(const QPointF &point) const;

protected:
    void draw(QPainter &painter, const QRectF &rect) override;

private:
    bool fits(const TextLayout &layout, qreal width) const;

    AttributedString m_text;
    TextStyle m_style;
    mutable std::shared_ptr<const TextLayout> m_layout;
    mutable int m_ownLayouts = 0;
};

} // namespace ui
