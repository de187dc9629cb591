#pragma once

#include "LQChatEmotionView.h"
#include "LQTextView.h"
#include "LQTextViewDelegate.h"
#include "RunLoop.h"
#include "View.h"

class LQRoomChatTextView;
namespace ui
{
class Button;
}

// What the room text chat's text bar tells its owner; every operation has
// the default a missing one would give.
class LQRoomChatTextViewDelegate
{
public:
    virtual ~LQRoomChatTextViewDelegate() = default;
    virtual void chatTextViewDidBeginEditing(LQRoomChatTextView &) { }
    virtual void chatTextViewDidEndEditing(LQRoomChatTextView &) { }
    virtual void chatTextViewDidChange(LQRoomChatTextView &) { }
    // Answers whether the owner took the text; the bar then empties itself.
    virtual bool didClickSendWithMessage(LQRoomChatTextView &, const QString &) { return false; }
    // "@" typed into the empty field.
    virtual void chatTextViewAtUser(LQRoomChatTextView &) { }
    // Whether the first word of a one-word text, "@" included, is a mention
    // that a backspace deletes whole.
    virtual bool isAtUser(LQRoomChatTextView &, const QString &) { return false; }
};

// The one-line text bar of the room text chat: a white field, a state button
// on its left switching between the system keyboard (1) and the emotion
// panel (2), and a send button on its right while the emotion panel is up
// (return sends with the keys). Emotions go in as "[name]" tokens at the end
// of the text; a backspace deletes a token, or a confirmed leading mention,
// whole.
class LQRoomChatTextView : public ui::View,
                           private LQTextViewDelegate,
                           private LQChatEmotionViewDelegate
{
public:
    enum InputState { Keyboard = 1, EmotionPanel = 2 };
    static constexpr qreal kHeight = 45;
    static constexpr int kLongInsertion = 15;
    static constexpr qint64 kPasteScrollDelayMs = 300;
    static constexpr qreal kFlipHalfSec = 0.15;

    LQRoomChatTextView(const QRectF &frame, int inputState);
    ~LQRoomChatTextView() override;

    static ui::Image imageForState(int state);

    LQRoomChatTextViewDelegate *delegate = nullptr; // not owned

    int inputState() const { return m_inputState; }
    LQTextView &textView() const { return *m_textView; }
    ui::Button &stateBtn() const { return *m_stateBtn; }
    ui::Button &sendBtn() const { return *m_sendBtn; }
    ui::Button &shadowBtn() const { return *m_shadowBtn; }
    LQChatEmotionView &emotionView() const { return *m_emotionView; }

    void setupWithState(int state, bool animate);
    void showSendBtn();
    void hideSendBtn();
    void setSendBtnEnable(bool enable);
    void bindKeyboard(std::shared_ptr<ui::View> view)
    {
        bindKeyboard(*m_textView, std::move(view));
    }
    void unbindKeyboard() { bindKeyboard(nullptr); }
    // Shows view in the keyboard's place of input (nullptr: the keys).
    static void bindKeyboard(ui::TextInput &input, std::shared_ptr<ui::View> view);

    void onClickStateBtn();
    void onClickSendBtn();
    void onClickShadowBtn();

private:
    void flipStateBtn();
    bool deleteWholeMention(const QString &text);
    bool deleteWholeEmotion(const QString &text);
    void scrollToEnd();

    bool textView(LQTextView &, ui::TextRange range, const QString &replacement) override;
    void textViewDidBeginEditing(LQTextView &) override;
    void textViewDidEndEditing(LQTextView &) override;
    void textViewDidChange(LQTextView &) override;
    void emotionView(
        LQChatEmotionView &, const std::shared_ptr<LQExpressionDataModel> &model) override;

    int m_inputState = Keyboard;
    std::shared_ptr<LQTextView> m_textView;
    std::shared_ptr<ui::Button> m_stateBtn;
    std::shared_ptr<ui::Button> m_sendBtn;
    std::shared_ptr<ui::Button> m_shadowBtn;
    std::shared_ptr<LQChatEmotionView> m_emotionView;
    platform::TimerHandle m_pasteScrollTimer;
    platform::Guard m_guard;
};
