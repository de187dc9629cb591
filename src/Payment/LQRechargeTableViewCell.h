#pragma once

#include "TableViewCell.h"

#include <memory>

class LQRechargeDataModel;
namespace ui
{
class Button;
class ImageView;
class Label;
} // namespace ui

// One recharge product: its diamonds, its price "¥<amount>", the bonus text
// ("送<addnum>橙钻" in orange, else "送<freenum>耀币" in gray) and the
// recommendation badge of a product on sale.
class LQRechargeTableViewCell : public ui::TableViewCell
{
public:
    static inline const QString kReuseId = QStringLiteral("LQRechargeTableViewCell");

    explicit LQRechargeTableViewCell(const QString &reuseIdentifier);

    void setModel(const std::shared_ptr<LQRechargeDataModel> &model);
    const std::shared_ptr<LQRechargeDataModel> &model() const { return m_model; }

    ui::Button *diamondButton() const { return m_diamondButton.get(); }
    ui::Button *amountButton() const { return m_amountButton.get(); }
    ui::Label *freenumLabel() const { return m_freenumLabel.get(); }
    ui::ImageView *recommImageView() const { return m_recommImageView.get(); }

    void layoutSubviews() override;

private:
    std::shared_ptr<LQRechargeDataModel> m_model;
    std::shared_ptr<ui::Button> m_diamondButton;
    std::shared_ptr<ui::Button> m_amountButton;
    std::shared_ptr<ui::Label> m_freenumLabel;
    std::shared_ptr<ui::ImageView> m_recommImageView;
};
