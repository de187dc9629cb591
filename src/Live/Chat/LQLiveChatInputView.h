#pragma once

#include "Button.h"
#include "Keyboard.h"
#include "LQLiveChatInputMenuView.h"
#include "LQLiveChatInputTextView.h"
#include "View.h"

class LQLiveChatInputView;

// What the room tool bar reports; every answer has the default a missing
// operation would give.
class LQLiveChatInputViewDelegate
{
public:
    virtual ~LQLiveChatInputViewDelegate() = default;
    virtual void chatInputView(
        LQLiveChatInputView &, const QString &didClickSendWithMessage, bool isBullets)
    {
    }
    virtual void chatInputView(LQLiveChatInputView &, int didClickShareBtnWithType) { }
    virtual void chatInputViewDidClickGift(LQLiveChatInputView &) { }
    // These three answer whether the camera menu closes.
    virtual bool chatInputViewDidClickFlashLight(LQLiveChatInputView &) { return true; }
    virtual bool chatInputViewDidClickChangeCameraSide(LQLiveChatInputView &) { return true; }
    virtual bool chatInputViewDidClickBeauty(LQLiveChatInputView &) { return true; }
    virtual bool chatInputView(LQLiveChatInputView &, const QString &isAtUser) { return false; }
    virtual void chatInputViewWillAtSomeone(LQLiveChatInputView &) { }
    // Whether a camera-menu item's feature is on.
    virtual bool chatInputViewIsSwitchOnForType(LQLiveChatInputView &, int type) { return true; }
};

// The bar along the bottom of the live room: the message tool on the left;
// share, gift and camera tools on the right by role (host 0, guest 1) and live
// type (1: a family room, no share). It owns the chat field, which it puts
// above the keyboard, and pops the camera menu; it decides nothing itself.
class LQLiveChatInputView : public ui::View, private LQLiveChatInputTextViewDelegate
{
public:
    enum ToolType { Message = 1, Share = 2, Gift = 3, Camera = 4 };
    static constexpr qreal kFieldHeight = 50;

    LQLiveChatInputView(const QRectF &frame, int chatType);
    ~LQLiveChatInputView() override;

    bool isEditing() const { return m_isEditing; }
    void setIsEditing(bool editing) { m_isEditing = editing; }
    int chatType() const { return m_chatType; }
    void setChatType(int chatType);
    int liveType() const { return m_liveType; }
    void setLiveType(int liveType);
    LQLiveChatInputTextView &chatTextView() const { return *m_chatTextView; }
    const std::vector<std::shared_ptr<ui::Button>> &leftBtnArr() const { return m_leftBtnArr; }
    // Right to left, as they were made.
    const std::vector<std::shared_ptr<ui::Button>> &rightBtnArr() const { return m_rightBtnArr; }
    LQLiveChatInputMenuView *menuView() const { return m_menuView.get(); }

    LQLiveChatInputViewDelegate *delegate = nullptr; // not owned
    std::function<void(double keyboardHeight)> keyboardWillShowHandler;
    std::function<void()> keyboardWillHideHandler;
    // Shows the room's share sheet and reports the platform picked; until the
    // share sheet is built, the share tool only logs.
    std::function<void(std::function<void(int type)> picked)> showShareSheet;

    static ui::Image imageForToolBtnType(int type, bool isSelect);
    bool menuBtnClickWithType(int type);
    bool onClickFlashLight();
    bool onClickCameraSide();
    bool onClickBeauty();
    void tapTool(ui::Button &button);

private:
    void buildLayout();
    void removeAllButtons();
    std::shared_ptr<ui::Button> makeToolButton(int type);
    void openTextField();
    void showMenu(ui::Button &camera);
    void hideMenu(ui::Button &camera);
    QRectF cameraRect(ui::Button &camera) const;
    void keyboardChanged(const ui::KeyboardNotification &notification);

    void chatTextView(LQLiveChatInputTextView &, const QString &message, bool isBullet) override;
    void chatTextViewWillAtSomeone(LQLiveChatInputTextView &) override;
    bool chatTextView(LQLiveChatInputTextView &, const QString &word) override;

    bool m_isEditing = false;
    int m_chatType = 0;
    int m_liveType = 0;
    bool m_isSubBtnShow = false;
    std::shared_ptr<LQLiveChatInputTextView> m_chatTextView;
    std::vector<std::shared_ptr<ui::Button>> m_leftBtnArr;
    std::vector<std::shared_ptr<ui::Button>> m_rightBtnArr;
    std::shared_ptr<LQLiveChatInputMenuView> m_menuView;
    ui::Subscription m_keyboard;
};
