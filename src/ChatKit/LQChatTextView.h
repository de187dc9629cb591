#pragma once

#include "LQTextViewDelegate.h"
#include "RunLoop.h"
#include "View.h"

class LQChatDiamondCostView;
class LQChatTextViewDelegate;
class LQTextView;
namespace ui
{
class Button;
}

// The chat's text row: the field, a "发送" button at its right end, and a
// hidden field whose input view carries the bar's panels. Return sends, "@"
// in an empty field asks for a mention, and one backspace removes a whole
// mention or emotion token. The bar-chat variant adds a broadcast switch
// with its cost badge.
class LQChatTextView : public ui::View, private LQTextViewDelegate
{
public:
    static constexpr qint64 kTextMaxLength = 2048;
    static constexpr int kLongInsertion = 15;
    static constexpr qint64 kScrollDelayMs = 300;
    static constexpr long kBroadcastCost = 1000;

    LQChatTextView(const QRectF &frame, bool isBarChat);
    ~LQChatTextView() override;
    static std::shared_ptr<LQChatTextView> chatTextViewForSingleChatWithFrame(const QRectF &frame);
    static std::shared_ptr<LQChatTextView> chatTextViewForBarChatWithFrame(const QRectF &frame);

    LQTextView &textView();
    LQTextView &hiddenTextView();
    ui::Button &sendBtn() const { return *m_sendBtn; }
    ui::Button &broadcastButton();
    LQChatDiamondCostView &diamondView();
    bool isBarChat() const { return m_isBarChat; }
    bool isBroadcast() const { return m_isBroadcast; }

    LQChatTextViewDelegate *delegate = nullptr;

    // Shows a panel in the keyboard's place of the hidden field (nil: the keys).
    void bindKeyboard(std::shared_ptr<ui::View> view);
    void unbindKeyboard();
    void addEmotion(const QString &text);
    void setSendBtnEnable(bool enable);
    // The button is always shown: these keep their callers' hands.
    void showSendBtn() { }
    void hideSendBtn() { }
    void onClickSendBtn();
    void onClickBroadcastButton();
    // The first catalogue emotion token ("[epname]") the text ends with, or
    // empty: what one backspace takes away whole.
    static QString emotionTokenEnding(const QString &text);

private:
    bool textView(LQTextView &field, ui::TextRange range, const QString &replacement) override;
    void textViewDidBeginEditing(LQTextView &field) override;
    void textViewDidEndEditing(LQTextView &field) override;
    void textViewDidChange(LQTextView &field) override;
    bool sendFieldText();
    bool deletesWholeToken(LQTextView &field);
    void scrollToBottom();
    void applyBroadcastLook();

    bool m_isBarChat = false;
    bool m_isBroadcast = false;
    bool m_bypassRules = false;
    std::shared_ptr<LQTextView> m_textView;
    std::shared_ptr<LQTextView> m_hiddenTextView;
    std::shared_ptr<ui::Button> m_sendBtn;
    std::shared_ptr<ui::Button> m_broadcastButton;
    std::shared_ptr<LQChatDiamondCostView> m_diamondView;
    platform::TimerHandle m_scrollTimer;
};
