/*
 * Declares a table cell whose two texts are replaced together through setOffer, so a reused cell
 * keeps nothing of its previous offer.
 */
#pragma once

#include "TableViewCell.h"

namespace ui
{
class Button;
}

// One exchange offer: the diamonds bought and the coupons paid ("1000券").
class LQExchangeDiamondTableViewCell : public ui::TableViewCell
{
public:
    static inline const QString kReuseId = QStringLiteral("LQExchangeDiamondTableViewCell");

    explicit LQExchangeDiamondTableViewCell(const QString &reuseIdentifier);

    void setOffer(const QString &diamond, const QString &bond);
    // The pointer is borrowed: the cell shares ownership of the button, so don't delete it.
    ui::Button *diamondButton() const { return m_diamondButton.get(); }
    ui::Button *bondButton() const { return m_bondButton.get(); }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Button> m_diamondButton;
    std::shared_ptr<ui::Button> m_bondButton;
};
