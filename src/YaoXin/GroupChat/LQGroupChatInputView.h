#pragma once

#include "LQChatPhotoView.h"
#include "LQNotificationObserver.h"
#include "ObserverList.h"
#include "View.h"

class LQGroupChatInputTextView;
class LQGroupChatInputToolView;
struct LQPhotoSelection;

// The input along the bottom of a group chat: the text area over the tool
// bar, with the photo or emotion panel (or the keys) in the keyboard's place.
// It follows the keyboard, presents the group red-packet screen from its
// screen, and can be muted ("群主已关闭聊天，暂时不能发言"). Nothing it takes in
// leaves it: the group has no service to send to.
class LQGroupChatInputView : public ui::View, private LQChatPhotoViewDelegate
{
public:
    static constexpr qreal kPanelHeight = 216;
    static constexpr qreal kKeyboardSec = 0.35;
    static inline const QString kMutedPlaceholder = QStringLiteral("群主已关闭聊天，暂时不能发言");

    explicit LQGroupChatInputView(const QRectF &frame);
    ~LQGroupChatInputView() override;

    qreal originY() const { return m_originY; }
    LQGroupChatInputToolView &chatToolView() const { return *m_chatToolView; }
    LQGroupChatInputTextView &chatTextView() const { return *m_chatTextView; }
    // The screen that presents the red-packet screen and the album.
    std::weak_ptr<ui::ViewController> viewController;
    bool isEnable() const { return m_isEnable; }
    void setIsEnable(bool enable);

    void onClickToolWithType(int type);
    // The panel last bound in the keyboard's place (null: the keys).
    ui::View *boundPanel() const { return m_boundPanel.get(); }

    void layoutSubviews() override;

private:
    void initUI();
    void initToolView();
    void initTextView();
    void registerNotification();
    void recieveKeyboardWillShowNotification(qreal keyboardHeight);
    void recieveKeyboardWillHideNotification();
    void recieveDismissFromFullImageViewNotification(const LQPhotoSelection &selection);
    void setupInputViewEnable(bool enable);
    void showPanel(std::shared_ptr<ui::View> panel);
    std::shared_ptr<LQChatPhotoView> makePhotoView();
    void endEditing();
    void photoView(LQChatPhotoView &, ui::Button *, const QStringList &,
        const QHash<QString, QImage> &) override;
    void photoViewPushForward(LQChatPhotoView &) override;

    qreal m_originY = 0;
    bool m_isEnable = true;
    std::shared_ptr<LQGroupChatInputToolView> m_chatToolView;
    std::shared_ptr<LQGroupChatInputTextView> m_chatTextView;
    std::shared_ptr<ui::View> m_boundPanel;
    QSizeF m_entranceSize;
    ui::Subscription m_keyboard;
    LQNotificationObserver m_observer;
};
