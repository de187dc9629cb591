#pragma once

#include "LQTextViewDelegate.h"
#include "View.h"

class LQExpressionDataModel;
class LQTextView;
namespace ui
{
class Button;
}

// The text half of the group input: the field with "发送" at its right end,
// and a hidden field whose input view carries a panel. A group message has
// nowhere to go yet, so sending (the button or return) only trims the text
// and keeps it; return adds no line. One backspace takes a whole emotion
// token.
class LQGroupChatInputTextView : public ui::View, private LQTextViewDelegate
{
public:
    static constexpr qint64 kTextMaxLength = 2048;
    static constexpr qreal kSendWidth = 45;
    static constexpr qreal kSendRight = 5;
    static constexpr qreal kSendTop = 7.5;
    static inline const QString kSendEnabledHex = QStringLiteral("#212223");
    static inline const QString kSendDisabledHex = QStringLiteral("cecece");

    explicit LQGroupChatInputTextView(const QRectF &frame);
    ~LQGroupChatInputTextView() override;

    LQTextView &textView() const { return *m_textView; }
    LQTextView &hiddenTextView() const { return *m_hiddenTextView; }
    ui::Button &sendBtn() const { return *m_sendBtn; }

    void setSendBtnEnable(bool enable);
    void onClickSendButton();
    // The trimmed text; nothing is sent.
    QString sendMessage();
    void bindKeyboardView(std::shared_ptr<ui::View> view);
    void unbindKeyboardView();
    void addEmotionWithModel(const std::shared_ptr<LQExpressionDataModel> &model);

private:
    void initUI();
    void initTextView();
    void initHiddenTextView();
    void initSendButton();
    bool textView(LQTextView &field, ui::TextRange range, const QString &replacement) override;
    void textViewDidChangeSelection(LQTextView &field) override;
    void textViewDidChange(LQTextView &field) override { textViewDidChangeSelection(field); }

    std::shared_ptr<LQTextView> m_textView;
    std::shared_ptr<LQTextView> m_hiddenTextView;
    std::shared_ptr<ui::Button> m_sendBtn;
    bool m_deletingToken = false;
};
