#pragma once

#include "Guard.h"
#include "LQChatInputViewDelegate.h"
#include "LQChatTextViewDelegate.h"
#include "LQChatVoiceView.h"
#include "ObserverList.h"
#include "View.h"

#include <QVariantMap>

#include <deque>
#include <functional>

class LQChatTextView;
class LQChatToolView;
class LQInputTipView;
namespace ui
{
class ViewController;
}

// The bar under a chat: the text row over the tool row, with the keyboard or
// a panel (voice, photos, emotions) in the keyboard's place. It follows the
// keyboard, turns tool taps into panels or into calls to its host, refuses
// blank text, and shows the password bubble and a queue of reply tips.
class LQChatInputView : public ui::View,
                        private LQChatTextViewDelegate,
                        private LQChatVoiceViewDelegate
{
public:
    enum ChatType { SingleChat = 0, BarChat = 1 };
    static constexpr qreal kPanelHeight = 216;
    static constexpr qreal kNavigationHeight = 64;
    static constexpr qreal kKeyboardSec = 0.35;
    static constexpr qreal kTipHeight = 30;
    static constexpr int kTipQueueLimit = 10;
    static constexpr qreal kTipSlideSec = 1.0;
    static constexpr qreal kTipHoldSec = 2.0;
    static constexpr qreal kPasswordTipHeight = 80;

    // What the host builds for the bar: the photo panel (tool 2) and the
    // emotion panel (tool 3), which belong to other parts. The host wires the
    // panel's reports to photoViewDidSend, photoViewPushForward and
    // emotionViewDidSelect. No factory, or nullptr: no panel.
    struct PanelRequest {
        int toolType = 0;
        ui::ViewController *controller = nullptr;
        QStringList selectedImages;
        LQChatInputViewDelegate::ImageDict imageDict;
    };
    using PanelFactory = std::function<std::shared_ptr<ui::View>(
        LQChatInputView &bar, const PanelRequest &request)>;

    LQChatInputView(const QRectF &frame, int chatType);
    ~LQChatInputView() override;
    static std::shared_ptr<LQChatInputView> chatInputViewWithFrame(
        const QRectF &frame, int chatType);

    int type() const { return m_type; }
    LQChatTextView &chatTextView() const { return *m_textRow; }
    LQChatToolView &chatToolView() const { return *m_toolRow; }
    LQChatVoiceView *voiceView() const { return m_voiceView.get(); }
    LQInputTipView &tipView() const { return *m_tipView; }
    const std::deque<QVariantMap> &tipArr() const { return m_tipArr; }
    bool isTipShow() const { return m_isTipShow; }
    qreal keyboardHeight() const { return m_keyboardHeight; }
    ui::View *banView() const { return m_banView.get(); }

    LQChatInputViewDelegate *delegate = nullptr;
    ui::ViewController *controller = nullptr;
    PanelFactory panelFactory;
    std::function<void(double keyboardHeight)> keyboardDidShow;
    std::function<void()> keyboardDidHide;

    void onChooseToolType(int toolType);
    void showPassowrdTipViewWithPassword(const QString &password);
    void showPhotoViewWithSelectedArr(
        const QStringList &selected, const LQChatInputViewDelegate::ImageDict &imageDict);
    void showTipViewWithFace(const QString &face, const QString &name, const QString &content);
    void becomeInputViewFirstResponder();
    void resignInputViewFirstResponder();
    void setIsAllowToSend(bool allow);
    bool isAllowToSend() const { return !m_banView; }

    // The panels' reports.
    void photoViewDidSend(
        const QStringList &selected, const LQChatInputViewDelegate::ImageDict &imageDict);
    void photoViewPushForward();
    void emotionViewDidSelect(const std::shared_ptr<LQExpressionDataModel> &model);

    void layoutSubviews() override;

private:
    void chatTextViewDidBeginEditing(LQChatTextView &, bool isHiddenTextView) override;
    void chatTextViewDidEndEditing(LQChatTextView &, bool isHiddenTextView) override;
    void hiddenTextViewDidEndEditing(LQTextView &) override;
    bool didClickSendWithMessage(LQChatTextView &, const QString &message) override;
    void chatTextViewAtUser(LQChatTextView &) override;
    bool isAtUser(LQChatTextView &, const QString &word) override;
    void sendVoiceData(LQChatVoiceView &, const QByteArray &data, const QString &length,
        const QString &voicePath) override;

    void showPanel(std::shared_ptr<ui::View> panel);
    void endEditing();
    void keyboardShow(qreal height);
    void keyboardHide();
    bool holdsFirstResponder() const;
    void moveTo(qreal y);
    void showTipViewWithDict(const QVariantMap &tip);
    void tipDidEnd();

    int m_type = SingleChat;
    std::shared_ptr<LQChatTextView> m_textRow;
    std::shared_ptr<LQChatToolView> m_toolRow;
    std::shared_ptr<LQChatVoiceView> m_voiceView;
    std::shared_ptr<LQInputTipView> m_tipView;
    std::shared_ptr<ui::View> m_banView;
    std::deque<QVariantMap> m_tipArr;
    bool m_isTipShow = false;
    qreal m_keyboardHeight = 0;
    bool m_raised = false; // by a keyboard for one of its fields
    ui::Subscription m_keyboard;
    platform::Guard m_guard;
};
