#pragma once

#include "TextInput.h"

namespace ui
{

class TextFieldDelegate;

// A single-line text input: placeholder, border, left and right views, a
// clear button, secure entry and editing events. Event order for a user
// edit: the delegate's shouldChangeCharacters, the change, Changed targets,
// then the process-wide text-did-change observers. Becoming first
// responder: shouldBeginEditing, textFieldDidBeginEditing, DidBegin targets,
// then the keyboard's will-show; ending is the mirror image.
class TextField : public TextInput
{
public:
    enum class BorderStyle { None, RoundedRect };
    enum class ViewMode { Never, WhileEditing, UnlessEditing, Always };
    enum class EditingEvent { DidBegin, Changed, DidEnd, PrimaryAction };

    explicit TextField(const QRectF &frame = {});

    void setDelegate(TextFieldDelegate *delegate) { m_delegate = delegate; }
    TextFieldDelegate *delegate() const { return m_delegate; }
    [[nodiscard]] Subscription onEditing(
        EditingEvent event, std::function<void(TextField &)> action);

    // The placeholder shows while the field is empty; the last of the plain
    // and the attributed one set is what shows.
    QString placeholder() const { return m_placeholder.string(); }
    void setPlaceholder(const QString &placeholder);
    const AttributedString &attributedPlaceholder() const { return m_placeholder; }
    void setAttributedPlaceholder(const AttributedString &placeholder);
    QColor placeholderColor() const { return m_placeholderColor; }
    void setPlaceholderColor(const QColor &color);

    BorderStyle borderStyle() const { return m_borderStyle; }
    void setBorderStyle(BorderStyle style);
    bool isSecureTextEntry() const { return m_secure; }
    void setSecureTextEntry(bool secure);

    void setLeftView(std::shared_ptr<View> view, ViewMode mode = ViewMode::Always);
    void setRightView(std::shared_ptr<View> view, ViewMode mode = ViewMode::Always);
    View *leftView() const { return m_leftView.get(); }
    View *rightView() const { return m_rightView.get(); }
    ViewMode clearButtonMode() const { return m_clearMode; }
    void setClearButtonMode(ViewMode mode);
    bool isClearButtonShown() const;
    QRectF clearButtonRect() const;
    // The clear button's tap: asks shouldClear, then empties the field as an edit.
    void clear();

    // Where the text goes (inside the border, beside the side views).
    QRectF textRect() const;
    // The text's vertical place within that rect (top, center or bottom).
    Qt::Alignment contentVerticalAlignment() const { return m_verticalAlignment; }
    void setContentVerticalAlignment(Qt::Alignment alignment);

    void layoutSubviews() override;
    void draw(QPainter &painter, const QRectF &rect) override;
    void touchesEnded(const TouchSet &touches, const Event &event) override;

protected:
    // The text area within the given bounds before side views and the clear
    // button take their part; subclasses may widen or narrow it.
    virtual QRectF textRectForBounds(const QRectF &bounds) const;

    bool shouldBeginEditing() override;
    bool shouldEndEditing() override;
    bool shouldChangeText(TextRange range, const QString &replacement) override;
    void didBeginEditing() override;
    void didEndEditing() override;
    void textDidChange() override;
    void returnKeyPressed() override;
    TextFrame::Style textStyle() const override;
    QPointF textOrigin() const override;
    AttributedString displayText() const override;
    void caretDidMove() override;

private:
    bool isShown(ViewMode mode) const;
    bool isPlaceholderShown() const;
    // The placeholder laid out across the text rect.
    const TextFrame &placeholderFrame() const;
    qreal verticalPlace(const QRectF &box, qreal height) const;
    void send(EditingEvent event);
    void updateSideViews();

    TextFieldDelegate *m_delegate = nullptr;
    ObserverList<TextField &> m_didBegin;
    ObserverList<TextField &> m_changed;
    ObserverList<TextField &> m_didEnd;
    ObserverList<TextField &> m_primaryAction;
    AttributedString m_placeholder;
    QColor m_placeholderColor;
    mutable TextFrame m_placeholderFrame;
    BorderStyle m_borderStyle = BorderStyle::None;
    bool m_secure = false;
    std::shared_ptr<View> m_leftView;
    std::shared_ptr<View> m_rightView;
    ViewMode m_leftMode = ViewMode::Always;
    ViewMode m_rightMode = ViewMode::Always;
    ViewMode m_clearMode = ViewMode::Never;
    Qt::Alignment m_verticalAlignment = Qt::AlignVCenter;
    qreal m_scrollX = 0;
};

} // namespace ui
