#pragma once

#include "EdgeInsets.h"
#include "RunLoop.h"
#include "TextField.h"

// The client's single-line input: a rounded field with a length limit
// counted in GB 18030 bytes and an optional blinking underline cursor. The
// limit never refuses a key: after a change (with no composition pending)
// characters are deleted backwards from the caret until the text fits.
class LQTextField : public ui::TextField
{
public:
    // 0 the platform caret, 1 the blinking underline.
    enum TextCursorType { TextCursorCaret = 0, TextCursorUnderline = 1 };

    explicit LQTextField(const QRectF &frame = {});

    qint64 textMaxLength() const { return m_textMaxLength; }
    void setTextMaxLength(qint64 maxLength);
    qint64 textLength() const;
    // Applies the limit to a field's text (the field itself, normally).
    void textFiledEditChanged(ui::TextField &field);
    // For callers that changed the text in code.
    void textFiledEditChanged() { textFiledEditChanged(*this); }

    ui::EdgeInsets contentEdgeInsets() const { return m_contentEdgeInsets; }
    void setContentEdgeInsets(const ui::EdgeInsets &insets) { m_contentEdgeInsets = insets; }

    int textCursorType() const { return m_textCursorType; }
    void setTextCursorType(int type);
    // The underline, while editing with textCursorType 1.
    ui::View *cursorImage() const { return m_cursorImage.get(); }

    void touchesBegan(const ui::TouchSet &touches, const ui::Event &event) override;

protected:
    QRectF textRectForBounds(const QRectF &bounds) const override;

private:
    void initCustomCursor();
    void moveCustomCursor();
    void removeCustomCursor();

    qint64 m_textMaxLength = 0;
    ui::Subscription m_limitHandler;
    bool m_applyingLimit = false;
    mutable ui::EdgeInsets m_contentEdgeInsets;
    int m_textCursorType = TextCursorCaret;
    std::vector<ui::Subscription> m_cursorHandlers;
    std::shared_ptr<ui::View> m_cursorImage;
    platform::TimerHandle m_pulseTimer;
    platform::TimerHandle m_touchMove;
};
