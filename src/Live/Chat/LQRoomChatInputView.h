#pragma once

#include "Guard.h"
#include "LQChatPhotoView.h"
#include "LQRoomChatTextView.h"
#include "LQRoomChatToolView.h"
#include "ObserverList.h"
#include "RunLoop.h"
#include "TextView.h"
#include "View.h"

#include <functional>
#include <memory>

class LQRoomChatInputView;
namespace ui
{
class ViewController;
}

// What the room text chat's input area reports to its owner; every
// operation has the default a missing one would give.
class LQRoomChatInputViewDelegate
{
public:
    virtual ~LQRoomChatInputViewDelegate() = default;
    // A message that is not blank, untrimmed.
    virtual void didSendMessage(LQRoomChatInputView &, const QString &) { }
    virtual void didSendImages(
        LQRoomChatInputView &, const QStringList &selected, const QHash<QString, QImage> &images)
    {
    }
    virtual void shareWithType(LQRoomChatInputView &, int type) { }
    virtual void inputViewDidSelectRedPacket(LQRoomChatInputView &) { }
    virtual void inputViewDidSelectGift(LQRoomChatInputView &) { }
    // "@" typed into the empty text bar; the text bar's text goes along.
    virtual void willAtSomeone(LQRoomChatInputView &, const QString &) { }
    // Whether a leading "@" word may be deleted whole.
    virtual bool isAtNickname(LQRoomChatInputView &, const QString &) { return false; }
};

// The input area at the bottom of a room text chat: the tool bar along its
// bottom edge, the text bar that takes the tool bar's place while the user
// types (with the emotion panel as its second keyboard), and a hidden text
// view that carries the photo panel as its keyboard. It follows the keyboard,
// turns tool taps into modes or reports, refuses blank text, shows the
// red-packet password tip and can be banned for a while (the left tools off).
class LQRoomChatInputView : public ui::View,
                            private LQRoomChatTextViewDelegate,
                            private LQChatPhotoViewDelegate
{
public:
    static constexpr qreal kRiseSec = 0.35;
    static constexpr qreal kFallSec = 0.25;
    static constexpr qreal kOpenSec = 0.25;
    static constexpr qreal kPanelHeight = 216;
    static constexpr qreal kTextBarGap = 5;
    static constexpr qreal kPasswordTipHeight = 80;
    static inline const QString kBlankMessageToast = QStringLiteral("不能发送空白消息");
    static inline const QString kPasswordTipTitle = QStringLiteral("请点击发送口令领取红包：");

    explicit LQRoomChatInputView(const QRectF &frame);
    ~LQRoomChatInputView() override;

    LQRoomChatInputViewDelegate *delegate = nullptr; // not owned
    std::function<void(double keyboardHeight)> keyboardDidShow;
    std::function<void()> keyboardDidHide;
    // Opens the room's share sheet and reports the platform picked (the
    // sheet belongs to the live room, which sets this).
    std::function<void(std::function<void(int type)> picked)> showShareSheet;
    // The screen that presents the album, the camera and the preview.
    std::weak_ptr<ui::ViewController> controller;

    LQRoomChatToolView &chatToolView() const { return *m_chatToolView; }
    LQRoomChatTextView &chatTextView() const { return *m_chatTextView; }
    ui::TextView &hiddenTextView() const { return *m_hiddenTextView; }
    // The photo panel last opened, if any.
    LQChatPhotoView *photoView() const { return m_photoView.get(); }
    int currentType() const { return m_currentType; }
    qreal keyboardHeight() const { return m_keyboardHeight; }
    bool isBanned() const { return m_isBanned; }
    bool isBanTimerRunning() const { return m_banTimer.active(); }

    void showTextInputViewWithState(int state);
    void showPhotoViewWithSelectedArr(
        const QStringList &selected, const QHash<QString, QImage> &imageDict);
    void showPassowrdTipViewWithPassword(const QString &password, std::function<void()> clickBlock);
    void setIsBanned(bool banned);
    // Bans for seconds (one timer: a later call replaces the earlier one) or lifts.
    void setupIsBanned(bool banned, int seconds);
    void bindKeyboard(std::shared_ptr<ui::View> view)
    {
        LQRoomChatTextView::bindKeyboard(*m_hiddenTextView, std::move(view));
    }
    void unbindKeyboard() { bindKeyboard(nullptr); }
    void onClickTool(int type);

private:
    void openPhotoPanel(std::shared_ptr<LQChatPhotoView> panel);
    std::shared_ptr<ui::ViewController> owningScreen() const;
    void endEditing();
    void keyboardWillShow(qreal height);
    void keyboardWillHide();

    bool didClickSendWithMessage(LQRoomChatTextView &, const QString &message) override;
    void chatTextViewAtUser(LQRoomChatTextView &) override;
    bool isAtUser(LQRoomChatTextView &, const QString &word) override;
    void photoView(LQChatPhotoView &, ui::Button *, const QStringList &selected,
        const QHash<QString, QImage> &imageDict) override;
    void photoViewPushForward(LQChatPhotoView &) override;

    std::shared_ptr<LQRoomChatToolView> m_chatToolView;
    std::shared_ptr<LQRoomChatTextView> m_chatTextView;
    std::shared_ptr<ui::TextView> m_hiddenTextView;
    std::shared_ptr<LQChatPhotoView> m_photoView;
    bool m_isBanned = false;
    int m_currentType = 0;
    qreal m_keyboardHeight = 0;
    platform::TimerHandle m_banTimer;
    ui::Subscription m_keyboard;
    platform::Guard m_guard;
};
