#pragma once

#include "LQBaseViewController.h"

class LQButton;
class LQGroupChatInputView;
class LQGroupChatTableView;
class LQGroupLiveUserView;

// A group's conversation: the message list over the group input, the
// broadcasting member's badge in the top right corner, "群聊" with the back
// arrow and "群设置" (which opens nothing yet) in the navigation bar.
class LQGroupChatViewController : public LQBaseViewController
{
public:
    static constexpr qreal kInputHeight = 100;
    static constexpr qreal kBarsHeight = 64;

    LQGroupChatTableView *chatTableView() const { return m_chatTableView.get(); }
    LQGroupChatInputView *chatInputView() const { return m_chatInputView.get(); }
    LQGroupLiveUserView *liveUserView() const { return m_liveUserView.get(); }
    LQButton *groupSettingBtn() const { return m_groupSettingBtn.get(); }

    void onClickGroupSettingBtn();

protected:
    void viewDidLoad() override;

private:
    void initUI();
    void initNav();
    void initChatInputView();
    void initTableView();
    void initLiveUserView();

    std::shared_ptr<LQGroupChatTableView> m_chatTableView;
    std::shared_ptr<LQGroupChatInputView> m_chatInputView;
    std::shared_ptr<LQGroupLiveUserView> m_liveUserView;
    std::shared_ptr<LQButton> m_groupSettingBtn;
};
