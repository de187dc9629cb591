/*
 * Shows one offer as two buttons used only for their looks: bold black text on the left and an
 * orange pill on the right. Neither takes touches, so a tap anywhere on the row counts as
 * selecting the cell. setOffer fills in the texts and layoutSubviews places the buttons from the
 * content view's size.
 */
#include "LQExchangeDiamondTableViewCell.h"

#include "Button.h"
#include "Font.h"
#include "LQPaymentStyle.h"

namespace
{

constexpr qreal kOfferInset = 15;
constexpr qreal kOfferBondWidth = 110;
constexpr qreal kOfferBondHeight = 32;

} // namespace

LQExchangeDiamondTableViewCell::LQExchangeDiamondTableViewCell(const QString &reuseIdentifier)
    : ui::TableViewCell(Style::Default, reuseIdentifier)
{
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(Qt::transparent);
    m_diamondButton = std::make_shared<ui::Button>();
    m_diamondButton->setTitleColor(Qt::black);
    m_diamondButton->titleLabel()->setFont(ui::Font::system(17, ui::Font::Weight::Bold));
    m_diamondButton->setContentHorizontalAlignment(ui::Control::HorizontalAlignment::Left);
    // With interaction left on, the button would take the tap itself and the table would not see
    // the row being selected.
    m_diamondButton->setUserInteractionEnabled(false);
    m_bondButton = std::make_shared<ui::Button>();
    m_bondButton->setTitleColor(Qt::white);
    m_bondButton->setBackgroundColor(LQPaymentStyle::kOrange);
    m_bondButton->setCornerRadius(kOfferBondHeight / 2);
    m_bondButton->setUserInteractionEnabled(false);
    contentView().addSubview(m_diamondButton);
    contentView().addSubview(m_bondButton);
}

void LQExchangeDiamondTableViewCell::setOffer(const QString &diamond, const QString &bond)
{
    m_diamondButton->setTitle(diamond);
    m_bondButton->setTitle(bond);
}

void LQExchangeDiamondTableViewCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    const QRectF bounds = contentView().bounds();
    m_diamondButton->setFrame(QRectF(kOfferInset, 0, bounds.width() / 2, bounds.height()));
    // Pinned to the right edge and centred in height. In a content view of 375 by 52 the pill
    // starts at x = 375 - 15 - 110 = 250 and y = (52 - 32) / 2 = 10.
    m_bondButton->setFrame(QRectF(bounds.width() - kOfferInset - kOfferBondWidth,
        (bounds.height() - kOfferBondHeight) / 2, kOfferBondWidth, kOfferBondHeight));
}
