#pragma once

#include "Guard.h"
#include "LQBaseViewController.h"

class LQUserInfosModel;
namespace ui
{
class Button;
class ImageView;
class Label;
} // namespace ui

// "我的收益": the user's coupons, the usable part and the money that can be
// withdrawn, with the withdrawal records, the withdrawal (applied for through
// the official WeChat account: its name is copied and WeChat opened) and the
// coupon exchange.
class LQProceedsViewController : public LQBaseViewController
{
public:
    LQProceedsViewController();
    ~LQProceedsViewController() override;

    void getUsersDataWithType(quint32 type);
    void onBackButtonClickAction();
    void onDrawCashRecordButtonClickAction();
    void onDrawCashButtonClickAction();
    void onExchangeDimondButtonAction();
    void doBindingWechat();

    ui::Button *bondsButton() const { return m_bondsButton.get(); }
    ui::Label *activebondsLabel() const { return m_activebondsLabel.get(); }
    ui::Label *moneyLabel() const { return m_moneyLabel.get(); }
    ui::ImageView *profileView() const { return m_profileView.get(); }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void initBand();
    void initActions();
    void showInfos(const std::shared_ptr<LQUserInfosModel> &infos);

    std::shared_ptr<ui::ImageView> m_profileView;
    std::shared_ptr<ui::Button> m_bondsButton;
    std::shared_ptr<ui::Label> m_activebondsLabel;
    std::shared_ptr<ui::Label> m_moneyLabel;
    platform::Guard m_guard;
};
