/*
 * Lets the user choose how many of one held gift to sell, by stepping, by a long press to none or
 * all, or by typing. The text field itself stores the count; no other member holds it. Buttons go
 * through showCount and typing comes in directly, but both end in textFiledEditChanged, which
 * limits the value to 0 up to the holding, writes it back and reports it through clickBock.
 * setSellGiftModel starts a new gift at 0.
 */
#include "LQGiftsSellCollectionViewCell.h"

#include "Button.h"
#include "Font.h"
#include "ImageView.h"
#include "LQButton.h"
#include "LQImageViewWebImage.h"
#include "LQZoneStyle.h"
#include "Label.h"
#include "LongPressGestureRecognizer.h"
#include "TextField.h"

#include <algorithm>

namespace
{
constexpr qreal kSellCellInset = 15;
constexpr qreal kSellImageSide = 50;
constexpr qreal kSellNameHeight = 20;
constexpr qreal kSellInfoWidth = 60;
constexpr qreal kSellStepSide = 28;
constexpr qreal kSellFieldWidth = 44;
constexpr qreal kSellNameFont = 15;
constexpr qreal kSellInfoFont = 12;
const QColor kSellLine { 0xE5, 0xE5, 0xE5 };
const QColor kSellDiamond { 0xFF, 0x66, 0x00 };

void styleStepButton(ui::Button &button, const QString &sign)
{
    button.setTitle(sign);
    button.setTitleColor(LQZoneStyle::kDarkText);
    button.setBorderWidth(0.5);
    button.setBorderColor(kSellLine);
    // Half of the 28 point side gives a radius of 14, which makes the square frame set in
    // layoutSubviews a circle.
    button.setCornerRadius(kSellStepSide / 2);
}
} // namespace

LQGiftsSellCollectionViewCell::LQGiftsSellCollectionViewCell()
{
    setBackgroundColor(Qt::white);
    m_giftsImageView = std::make_shared<ui::ImageView>();
    m_giftsImageView->setContentMode(ui::ContentMode::ScaleAspectFit);
    m_giftsNameLabel = std::make_shared<ui::Label>();
    m_giftsNameLabel->setFont(ui::Font::system(kSellNameFont));
    m_giftsNameLabel->setTextColor(LQZoneStyle::kDarkText);
    m_giftsNumButton = std::make_shared<ui::Button>();
    m_giftsDiamondButton = std::make_shared<ui::Button>();
    for (const auto &[button, colour] : { std::pair { m_giftsNumButton, LQZoneStyle::kFooterColor },
             std::pair { m_giftsDiamondButton, kSellDiamond } }) {
        // These two buttons only display text and an icon, so they take no touches.
        button->setUserInteractionEnabled(false);
        button->titleLabel()->setFont(ui::Font::system(kSellInfoFont));
        button->setTitleColor(colour);
        button->setContentHorizontalAlignment(ui::Control::HorizontalAlignment::Left);
    }
    m_giftsDiamondButton->setImage(ui::Image::named(QStringLiteral("common_assets_diamond_23x23")));
    m_numberTextField = std::make_shared<ui::TextField>();
    m_numberTextField->setTextAlignment(Qt::AlignCenter);
    m_numberTextField->setKeyboardType(ui::KeyboardType::NumberPad);
    m_numberTextField->setBorderWidth(0.5);
    m_numberTextField->setBorderColor(kSellLine);
    m_numberTextField->setText(QStringLiteral("0"));
    // Typed text gets the same limits and report as the step buttons.
    m_editingChanged = m_numberTextField->onEditing(
        ui::TextField::EditingEvent::Changed, [this](ui::TextField &) { textFiledEditChanged(); });
    m_separator = std::make_shared<ui::View>();
    m_separator->setBackgroundColor(kSellLine);
    // Has to run before the loop below, which adds the minus and add buttons created in it.
    setupCountButtons();
    for (const auto &view :
        std::initializer_list<ui::View::Ptr> { m_giftsImageView, m_giftsNameLabel, m_giftsNumButton,
            m_giftsDiamondButton, m_minusButton, m_numberTextField, m_addButton, m_separator })
        contentView().addSubview(view);
}

void LQGiftsSellCollectionViewCell::setupCountButtons()
{
    m_minusButton = std::make_shared<LQButton>();
    styleStepButton(*m_minusButton, QStringLiteral("−"));
    m_minusButton->addTarget(
        ui::Control::TouchUpInside, [this](ui::Control &) { onMinusButtonClickAction(); });
    m_minusButton->addGestureRecognizer(std::make_shared<ui::LongPressGestureRecognizer>(
        [this](ui::GestureRecognizer &press) { onMinusButtonLongPressAction(press.state()); }));
    m_addButton = std::make_shared<LQButton>();
    styleStepButton(*m_addButton, QStringLiteral("+"));
    m_addButton->addTarget(
        ui::Control::TouchUpInside, [this](ui::Control &) { onAddButtonClickAction(); });
    m_addButton->addGestureRecognizer(std::make_shared<ui::LongPressGestureRecognizer>(
        [this](ui::GestureRecognizer &press) { onAddButtonLongPressAction(press.state()); }));
}

void LQGiftsSellCollectionViewCell::setSellGiftModel(const std::shared_ptr<LQSellGiftModel> &model)
{
    // Stored before the null check: after a null model total() is 0, so no count above 0 can be
    // chosen, though the old picture and texts remain.
    m_sellGiftModel = model;
    if (!model)
        return;
    LQImageViewWebImage::setWebImageWithSubURLString(*m_giftsImageView, model->resource, {});
    m_giftsNameLabel->setText(model->giftName);
    m_giftsNumButton->setTitle(QStringLiteral("x%1").arg(model->total));
    // Rounded to a whole number: "12.6" is shown as 13, and text that is not a number as 0.
    m_giftsDiamondButton->setTitle(QString::asprintf("%.0f", model->diamond.toDouble()));
    // Keeps a reused cell from carrying over the former gift's count. It is written directly
    // because showCount would also call clickBock.
    m_numberTextField->setText(QStringLiteral("0"));
    setNeedsLayout();
}

qint64 LQGiftsSellCollectionViewCell::count() const
{
    // Empty text, other text that is not a number and a number too large for 64 bits all read as
    // 0.
    return m_numberTextField->text().toLongLong();
}

qint64 LQGiftsSellCollectionViewCell::total() const
{
    // A negative total is raised to 0 because std::clamp in textFiledEditChanged needs an upper
    // bound that is not below its lower bound of 0.
    return m_sellGiftModel ? std::max<qint64>(m_sellGiftModel->total.toLongLong(), 0) : 0;
}

void LQGiftsSellCollectionViewCell::showCount(qint64 count)
{
    m_numberTextField->setText(QString::number(count));
    // Called here so that a count set by a button is limited and reported like a typed one.
    textFiledEditChanged();
}

void LQGiftsSellCollectionViewCell::onMinusButtonClickAction()
{
    // At 0 a tap changes nothing and reports nothing.
    if (count() > 0)
        showCount(count() - 1);
}

void LQGiftsSellCollectionViewCell::onAddButtonClickAction()
{
    // With 5 held, a tap at 4 gives 5 and further taps do nothing.
    if (count() < total())
        showCount(count() + 1);
}

void LQGiftsSellCollectionViewCell::onMinusButtonLongPressAction(ui::GestureRecognizer::State state)
{
    // A long press passes through several states; acting on Began alone gives one change and one
    // report for each press. A count already at 0 is not reported again.
    if (state == ui::GestureRecognizer::State::Began && count() != 0)
        showCount(0);
}

void LQGiftsSellCollectionViewCell::onAddButtonLongPressAction(ui::GestureRecognizer::State state)
{
    // Jumps straight to the whole holding. With nothing held, 0 equals the total and the press has
    // no effect.
    if (state == ui::GestureRecognizer::State::Began && count() != total())
        showCount(total());
}

void LQGiftsSellCollectionViewCell::textFiledEditChanged()
{
    // A typed count outside 0..holding (a "-5") is brought inside it.
    const qint64 value = std::clamp(count(), qint64(0), total());
    // Written back even when the value is in range, so an empty field turns into "0" and "007"
    // into "7". With 8 held, a typed 12 becomes 8.
    m_numberTextField->setText(QString::number(value));
    // Called after the field is updated, so a handler that reads count() gets the same value it
    // was passed.
    if (clickBock)
        clickBock(value);
}

void LQGiftsSellCollectionViewCell::layoutSubviews()
{
    ui::CollectionViewCell::layoutSubviews();
    const QRectF box = contentView().bounds();
    const qreal midY = box.height() / 2;
    m_giftsImageView->setFrame(
        { kSellCellInset, midY - kSellImageSide / 2, kSellImageSide, kSellImageSide });
    const qreal textX = kSellCellInset * 2 + kSellImageSide;
    // The name sits 2 points above the middle line and the count and price 2 points below it: for
    // a height of 80 the name spans 18 to 38 and the lower row 42 to 62.
    m_giftsNameLabel->setFrame({ textX, midY - kSellNameHeight - 2, 120, kSellNameHeight });
    m_giftsNumButton->setFrame({ textX, midY + 2, kSellInfoWidth, kSellNameHeight });
    m_giftsDiamondButton->setFrame(
        { textX + kSellInfoWidth, midY + 2, kSellInfoWidth, kSellNameHeight });
    // Placed from the right edge inwards, with x moving left by the next view's width plus a gap
    // of 4. In a box 375 wide the add button is at 332, the field at 284 and the minus button at
    // 252.
    qreal x = box.width() - kSellCellInset - kSellStepSide;
    m_addButton->setFrame({ x, midY - kSellStepSide / 2, kSellStepSide, kSellStepSide });
    x -= kSellFieldWidth + 4;
    m_numberTextField->setFrame({ x, midY - kSellStepSide / 2, kSellFieldWidth, kSellStepSide });
    x -= kSellStepSide + 4;
    m_minusButton->setFrame({ x, midY - kSellStepSide / 2, kSellStepSide, kSellStepSide });
    // The line starts at the text's left edge, 15 * 2 + 50 = 80, and leaves the space under the
    // picture clear.
    m_separator->setFrame({ textX, box.height() - 0.5, box.width() - textX, 0.5 });
}
