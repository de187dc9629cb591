/*
 * Shows four lines taken by position from a message's first four items, the last one a button that
 * reports taps through clickButtonBlock. The constructor creates the views once; setDataWithModel
 * overwrites their content for each message, as cells are reused, and then asks for layout.
 * layoutSubviews uses fixed offsets, so text length plays no part in the row height.
 */
#include "LQNotificationRankChangeTableViewCell.h"

#include "Button.h"
#include "Font.h"
#include "ImageView.h"
#include "LQColor.h"
#include "Label.h"
#include "UserText.h"

namespace
{
// Lines start 32 apart and are 24 high. The button ends at 148 + 36 = 184, above the background's
// end at 220 - 10 = 210; check kHeight when moving a line.
constexpr qreal kRankTitleY = 16;
constexpr qreal kLine1Y = 48;
constexpr qreal kLine2Y = 80;
constexpr qreal kLine3Y = 112;
constexpr qreal kButtonY = 148;
constexpr qreal kButtonHeight = 36;
constexpr qreal kRankLabelHeight = 24;
constexpr qreal kValueX = 80;
} // namespace

LQNotificationRankChangeTableViewCell::LQNotificationRankChangeTableViewCell(
    const QString &reuseIdentifier)
    : LQOfficialCardCell(reuseIdentifier)
{
    m_titleLabel = addLabel(LQOfficialCard::kTitleSize, Qt::black);
    m_items1NameLabel = addLabel(LQOfficialCard::kTextSize, LQOfficialCard::kValueGrey);
    m_items1ContLabel = addLabel(LQOfficialCard::kTextSize, Qt::black);
    m_items2ContLabel = addLabel(LQOfficialCard::kTextSize, Qt::black);
    m_items3NameLabel = addLabel(LQOfficialCard::kTextSize, LQOfficialCard::kValueGrey);
    m_items3ContLabel = addLabel(LQOfficialCard::kTextSize, Qt::black);
    m_items4ContButton = addButton();
    m_items4ContButton->imageView()->setContentMode(ui::ContentMode::ScaleAspectFit);
    m_items4ContButton->setContentHorizontalAlignment(ui::Control::HorizontalAlignment::Left);
    m_items4ContButton->setContentVerticalAlignment(ui::Control::VerticalAlignment::Top);
    m_items4ContButton->titleLabel()->setFont(ui::Font::system(LQOfficialCard::kTextSize));
    m_items4ContButton->setTitleColor(Qt::black);
    // The handler holds a plain this pointer, so the button must not fire after the cell is gone.
    // A shared pointer here would make cell and button keep each other alive.
    m_items4ContButton->addTarget(
        ui::Control::TouchUpInside, [this](ui::Control &) { onButtonClickAction(); });
}

void LQNotificationRankChangeTableViewCell::setDataWithModel(const LQOfficialMessageModel &model)
{
    using LQOfficialCard::itemAt;
    using LQOfficialCard::itemText;
    m_titleLabel->setText(model.title);
    const QVariantMap first = itemAt(model, 0);
    m_items1NameLabel->setText(itemText(first, "name"));
    m_items1ContLabel->setText(itemText(first, "cont"));
    const QVariantMap second = itemAt(model, 1);
    const QString secondColor = itemText(second, "color");
    // Arrow size derives from the title's font, not this label's: 17 x 0.7 = 11.9 points beside
    // 16-point text. An invalid QColor tells withSmallArrows to leave the label's own colour in
    // place.
    m_items2ContLabel->setAttributedText(LQOfficialCard::withSmallArrows(itemText(second, "cont"),
        ui::Font::pointSize(m_titleLabel->font()),
        secondColor.isEmpty() ? QColor() : LQColor::colorWithHex(secondColor)));
    const QVariantMap third = itemAt(model, 2);
    m_items3NameLabel->setText(itemText(third, "name"));
    m_items3ContLabel->setText(itemText(third, "cont"));
    // Here "cont" is no text to show but the mark of the span to colour in "name". With clamping
    // on, "0-9" against a six-character name colours characters 0 to 5.
    const QVariantMap fourth = itemAt(model, 3);
    // The line names the user passed: no override of theirs may turn it around.
    m_items4ContButton->setAttributedTitle(
        LQOfficialCard::markedText(ui::UserText::cleaned(itemText(fourth, "name")),
            itemText(fourth, "cont"), itemText(fourth, "color"), true));
    // Runs without a fourth item too, since this call removes the badge a reused cell still shows.
    LQOfficialCard::setLevelBadge(*m_items4ContButton, fourth.value("level"));
    setNeedsLayout();
}

void LQNotificationRankChangeTableViewCell::onButtonClickAction()
{
    // Calling an empty std::function throws, so an unset block is skipped.
    if (clickButtonBlock)
        clickButtonBlock();
}

void LQNotificationRankChangeTableViewCell::layoutSubviews()
{
    LQOfficialCardCell::layoutSubviews();
    const qreal x = LQOfficialCard::kTextInset;
    const qreal width = innerWidth();
    m_titleLabel->setFrame(QRectF(x, kRankTitleY, width, kRankLabelHeight));
    m_items1NameLabel->setFrame(QRectF(x, kLine1Y, kValueX, kRankLabelHeight));
    // On a 375-wide row innerWidth is 327, so the value starts at 24 + 80 = 104 and gets 327 - 80
    // = 247.
    m_items1ContLabel->setFrame(QRectF(x + kValueX, kLine1Y, width - kValueX, kRankLabelHeight));
    m_items2ContLabel->setFrame(QRectF(x, kLine2Y, width, kRankLabelHeight));
    m_items3NameLabel->setFrame(QRectF(x, kLine3Y, kValueX, kRankLabelHeight));
    m_items3ContLabel->setFrame(QRectF(x + kValueX, kLine3Y, width - kValueX, kRankLabelHeight));
    m_items4ContButton->setFrame(QRectF(x, kButtonY, width, kButtonHeight));
}
