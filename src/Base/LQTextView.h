#pragma once

#include "TextView.h"
#include "TextViewDelegate.h"

class LQTextViewDelegate;

namespace ui
{
class TextField;
}

// The client's multi-line input: a placeholder, a length limit counted in
// GB 18030 bytes, and its own delegate. The limit never refuses a key: once a
// change is made (and no composition is pending) a text over the limit is
// cut back from its end, and that change is not passed on.
class LQTextView : public ui::TextView, private ui::TextViewDelegate
{
public:
    explicit LQTextView(const QRectF &frame = {});
    ~LQTextView() override;

    // The last of the plain and the attributed placeholder set is what shows.
    QString placeholder() const { return m_placeholder.string(); }
    void setPlaceholder(const QString &placeholder);
    const ui::AttributedString &attributedPlaceholder() const { return m_placeholder; }
    void setAttributedPlaceholder(const ui::AttributedString &placeholder);
    QColor placeholderColor() const;
    void setPlaceholderColor(const QColor &color);
    // The placeholder's field, once a placeholder was set.
    ui::TextField *placeholderField() const { return m_plaTextField.get(); }
    void updatePlaceholderFrame();

    qint64 textMaxLength() const { return m_textMaxLength; }
    void setTextMaxLength(qint64 maxLength) { m_textMaxLength = maxLength; }
    qint64 textLength() const;

    LQTextViewDelegate *lqdelegate() const { return m_lqdelegate; }
    void setLqdelegate(LQTextViewDelegate *delegate) { m_lqdelegate = delegate; }

    void setAttributedText(const ui::AttributedString &text) override;
    void layoutSubviews() override;
    void draw(QPainter &painter, const QRectF &rect) override;

private:
    void ensurePlaceholderField();
    void showPlaceholderForText();

    bool textViewShouldBeginEditing(ui::TextView &) override;
    bool textViewShouldEndEditing(ui::TextView &) override;
    void textViewDidBeginEditing(ui::TextView &) override;
    void textViewDidEndEditing(ui::TextView &) override;
    bool textViewShouldChangeText(
        ui::TextView &, ui::TextRange range, const QString &replacement) override;
    void textViewDidChange(ui::TextView &) override;
    void textViewDidChangeSelection(ui::TextView &) override;

    ui::AttributedString m_placeholder;
    std::shared_ptr<ui::TextField> m_plaTextField;
    qint64 m_textMaxLength = 0;
    LQTextViewDelegate *m_lqdelegate = nullptr;
};
