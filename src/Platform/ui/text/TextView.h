#pragma once

#include "EdgeInsets.h"
#include "TextInput.h"

namespace ui
{

class PanGestureRecognizer;
class TextViewDelegate;

// A multi-line text input that wraps at its width and scrolls vertically
// once its text is taller than it, keeping the caret in view. Return inserts
// a newline unless the delegate refuses that change. Event order for a user
// edit: shouldChangeText, the change, didChangeSelection, didChange, then the
// process-wide text-did-change observers.
class TextView : public TextInput
{
public:
    // Horizontal padding of each line inside the container insets.
    static constexpr qreal kLinePadding = 5;

    explicit TextView(const QRectF &frame = {});
    ~TextView() override;

    void setDelegate(TextViewDelegate *delegate) { m_delegate = delegate; }
    TextViewDelegate *delegate() const { return m_delegate; }

    bool isEditable() const { return m_editable; }
    void setEditable(bool editable);
    // Kept for callers: a view that is not editable takes no focus, so its
    // text is copied through the edit menu rather than selected.
    bool isSelectable() const { return m_selectable; }
    void setSelectable(bool selectable) { m_selectable = selectable; }

    EdgeInsets textContainerInset() const { return m_inset; }
    void setTextContainerInset(const EdgeInsets &inset);

    // The scrolled area: the bounds' width by the text's height plus insets.
    QSizeF contentSize() const;
    qreal contentOffsetY() const { return m_offsetY; }
    void setContentOffsetY(qreal y);
    void scrollRangeToVisible(TextRange range);
    // The wheel scrolls the text within its range, else goes on up the chain.
    bool scrollWheel(const QPointF &delta) override;

    QSizeF sizeThatFits(const QSizeF &size) const override;
    bool canBecomeFirstResponder() const override;
    void draw(QPainter &painter, const QRectF &rect) override;

protected:
    bool shouldBeginEditing() override;
    bool shouldEndEditing() override;
    bool shouldChangeText(TextRange range, const QString &replacement) override;
    void didBeginEditing() override;
    void didEndEditing() override;
    void textDidChange() override;
    void selectionDidChange() override;
    void returnKeyPressed() override;
    bool movesByLines() const override { return true; }
    TextFrame::Style textStyle() const override;
    QPointF textOrigin() const override;
    void caretDidMove() override;

private:
    qreal maxOffsetY() const;

    TextViewDelegate *m_delegate = nullptr;
    EdgeInsets m_inset { 8, 0, 8, 0 };
    bool m_editable = true;
    bool m_selectable = true;
    qreal m_offsetY = 0;
    qreal m_panStartOffsetY = 0;
    std::shared_ptr<PanGestureRecognizer> m_pan;
};

} // namespace ui
