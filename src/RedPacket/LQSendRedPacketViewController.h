#pragma once

#include "Button.h"
#include "LQBaseViewController.h"
#include "Label.h"
#include "ObserverList.h"
#include "ScrollView.h"
#include "ScrollViewDelegate.h"

class LQSendGroupPasswordRedPacketView;
class LQSendNormalRedPacketView;
class LQSendPasswordRedPacketView;
class LQSendRandomlRedPacketView;

// Who takes a filled packet. Every operation is optional; the texts are as
// typed.
class LQSendRedPacketViewControllerDelegate
{
public:
    virtual ~LQSendRedPacketViewControllerDelegate() = default;
    // One-to-one: a normal packet, a password packet.
    virtual void sendRedPacketWithamount(const QString &amount, const QString &message) { }
    virtual void sendRedPacketWithamountPassword(const QString &amount, const QString &password) { }
    // Group: a random packet, a password packet, each of a number of shares.
    virtual void sendRedPacketWithamount(
        const QString &amount, const QString &message, const QString &number)
    {
    }
    virtual void sendRedPacketWithamountPassword(
        const QString &amount, const QString &password, const QString &number)
    {
    }
};

// The modal screen on which a packet is filled in: two tabs over a pager of
// two forms (one-to-one: password and normal; group: group password and
// random). It checks the amount (and the number of shares), hands the texts
// to its delegate and closes; sending is the delegate's.
class LQSendRedPacketViewController : public LQBaseViewController, private ui::ScrollViewDelegate
{
public:
    static constexpr qint64 kSingleChat = 0;
    static constexpr qint64 kGroup = 1;
    static constexpr qint64 kMinAmount = 1;
    static constexpr qint64 kMaxAmount = 10000;
    static inline const QString kAmountTip = QStringLiteral("耀币数额只能在1-10000");
    static inline const QString kNoShareTip = QStringLiteral("红包个数不能为0");

    static std::shared_ptr<LQSendRedPacketViewController> redPacketControllerWithType(qint64 type);
    explicit LQSendRedPacketViewController(qint64 type);
    ~LQSendRedPacketViewController() override;

    qint64 redPacketType() const { return m_redPacketType; }
    // Not owned: the opener outlives the screen it presents.
    LQSendRedPacketViewControllerDelegate *delegate = nullptr;
    std::function<void()> didDismiss;

    void onClickConfirmWithPassword(const QString &password, const QString &amount);
    void onClickConfirmWithMessage(const QString &message, const QString &amount);
    void onClickConfirmWithNumber(
        const QString &number, const QString &amount, const QString &message);
    void onClickConfirmWithPasswordNumber(
        const QString &password, const QString &number, const QString &totalAmount);
    void onClickButtonClose();
    void onClickPasswordRedPacket();
    void onClickNormalRedPacket();
    void dismissSelf();
    // "耀币不足" with the mission hall and the coin exchange.
    void showNoEnoughGold();

    ui::ScrollView &contentScrollView() { return *m_contentScrollView; }
    ui::View &titleIndicatorScrollView() { return *m_titleIndicatorScrollView; }
    ui::View &titleIndicatorView() { return *m_titleIndicatorView; }
    ui::Button &passwordRedPacketBtn() { return *m_passwordRedPacketBtn; }
    ui::Button &normalRedPacketBtn() { return *m_normalRedPacketBtn; }
    ui::Label &passwordRedPacketHighligtedLabel() { return *m_passwordRedPacketHighligtedLabel; }
    ui::Label &normalRedPacketHighlightedLabel() { return *m_normalRedPacketHighlightedLabel; }
    LQSendPasswordRedPacketView *passwordView() const { return m_passwordView.get(); }
    LQSendNormalRedPacketView *normalView() const { return m_normalView.get(); }
    LQSendGroupPasswordRedPacketView *groupPasswordView() const
    {
        return m_groupPasswordView.get();
    }
    LQSendRandomlRedPacketView *randomView() const { return m_randomView.get(); }

    // ScrollViewDelegate
    void scrollViewDidScroll(ui::ScrollView &scrollView) override;
    void scrollViewDidEndDecelerating(ui::ScrollView &scrollView) override;

protected:
    void viewDidLoad() override;

private:
    void initHeader();
    void initIndicatorScrollView();
    void setupButton();
    void setupContentScrollViewWithType(qint64 type);
    void installSingleChatRedPacketView();
    void installGroupRedPacketView();
    void addPage(const std::shared_ptr<ui::View> &page, int index);
    // The amount's leading integer within 1 to 10000; a toast when not.
    static bool checkAmount(const QString &amount);
    static bool checkNumber(const QString &number);
    std::weak_ptr<LQSendRedPacketViewController> weakSelf();

    qint64 m_redPacketType = kSingleChat;
    std::shared_ptr<ui::View> m_titleIndicatorScrollView;
    std::shared_ptr<ui::View> m_titleIndicatorView;
    std::shared_ptr<ui::ScrollView> m_contentScrollView;
    std::shared_ptr<ui::Button> m_passwordRedPacketBtn;
    std::shared_ptr<ui::Button> m_normalRedPacketBtn;
    std::shared_ptr<ui::Label> m_passwordRedPacketHighligtedLabel;
    std::shared_ptr<ui::Label> m_normalRedPacketHighlightedLabel;
    std::shared_ptr<LQSendPasswordRedPacketView> m_passwordView;
    std::shared_ptr<LQSendNormalRedPacketView> m_normalView;
    std::shared_ptr<LQSendGroupPasswordRedPacketView> m_groupPasswordView;
    std::shared_ptr<LQSendRandomlRedPacketView> m_randomView;
    ui::Subscription m_keyboard;
};
