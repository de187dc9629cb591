#pragma once

#include "Guard.h"
#include "LQBaseViewController.h"
#include "LQTextViewDelegate.h"

class LQButton;
class LQTextView;
namespace ui
{
class Label;
}

// "填写验证信息": a friend request to one user with a short verification
// message, counted in GB 18030 bytes (16 Chinese or 32 Latin characters).
// "确定" takes no touches while its request runs.
class LQAddFriendViewController : public LQBaseViewController, private LQTextViewDelegate
{
public:
    static constexpr int kMaxWords = 16;
    static constexpr qint64 kMaxLength = 2 * kMaxWords;
    static inline const QString kPlaceholder = QStringLiteral("加耀友吧,我能更好的关注你");
    static inline const QString kSentToast = QStringLiteral("好友申请发送成功");

    LQAddFriendViewController();
    ~LQAddFriendViewController() override;

    QString uid;

    void onClickConfirm();
    LQTextView &messageTextView() const { return *m_messageTextView; }
    ui::Label &wordNumberLabel() const { return *m_wordNumberLabel; }
    LQButton &confirmButton() const { return *m_confirmButton; }
    // The counter's text for a length in GB 18030 bytes.
    static int wordsForLength(qint64 length);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void initNav();
    void initUI();
    void showCount();
    void textViewDidChange(LQTextView &) override;

    std::shared_ptr<LQTextView> m_messageTextView;
    std::shared_ptr<ui::Label> m_wordNumberLabel;
    std::shared_ptr<LQButton> m_confirmButton;
    platform::Guard m_guard;
};
