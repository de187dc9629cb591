/*
 * Gives the red-packet forms their shared parts and the path from typing to hand-over. A derived
 * form builds its boxes with addBox, then the button with addConfirm, and then names its watched
 * fields. From there a text change in a watched field asks requiredFilled for the button's colour,
 * and a tap asks it again before the form's confirm runs. The base is the delegate of the fields
 * it makes and keeps them so that it can detach itself at the end.
 */
#include "LQSendRedPacketBaseView.h"

#include "Font.h"
#include "LQDialogView.h"
#include "LQGiftDataModel.h"
#include "LQRedPacketStyle.h"

namespace
{
constexpr qreal kFormMargin = 15;
constexpr qreal kBoxHeight = 48;
constexpr qreal kTitleWidth = 80;
constexpr qreal kUnitWidth = 40;
constexpr qreal kConfirmHeight = 46;
} // namespace

LQSendRedPacketBaseView::LQSendRedPacketBaseView(const QRectF &frame)
    : ui::View(frame)
{
    setBackgroundColor(LQRedPacketStyle::kPageBackground);
    // The changed input is matched by address against m_watched. While that list is empty nothing
    // is recoloured, so the button isn't touched before addConfirm has made it.
    m_textChange = ui::TextInput::observeTextDidChange([this](ui::TextInput &input) {
        for (LQTextField *field : m_watched) {
            if (field == &input) {
                refreshConfirmColour();
                return;
            }
        }
    });
}

LQSendRedPacketBaseView::~LQSendRedPacketBaseView()
{
    // The fields are shared and may outlive the form, while their delegate points at it; clearing
    // it prevents calls into a destroyed object.
    for (const auto &field : m_fields)
        field->setDelegate(nullptr);
}

LQSendRedPacketBaseView::Box LQSendRedPacketBaseView::addBox(qreal y, const QString &title,
    const QString &placeholder, const QString &unit, qint64 maxBytes, bool digits)
{
    // On a form 375 wide, w is 345. The field starts at 92 and is 345 - 24 - 80 - 40 = 201 wide,
    // so it ends at 293, where the unit label begins. Without a unit it is 241 wide.
    const qreal w = bounds().width() - kFormMargin * 2;
    Box box;
    box.frame = std::make_shared<ui::View>(QRectF(kFormMargin, y, w, kBoxHeight));
    box.frame->setBackgroundColor(Qt::white);
    box.frame->setBorderWidth(0.5);
    box.frame->setBorderColor(LQRedPacketStyle::kFieldBorder);
    auto titleLabel = std::make_shared<ui::Label>(QRectF(12, 0, kTitleWidth, kBoxHeight));
    titleLabel->setFont(ui::Font::system(15));
    titleLabel->setTextColor(LQRedPacketStyle::kInk);
    titleLabel->setText(title);
    box.frame->addSubview(titleLabel);
    const qreal unitWidth = unit.isEmpty() ? 0 : kUnitWidth;
    box.field = std::make_shared<LQTextField>(
        QRectF(12 + kTitleWidth, 0, w - 24 - kTitleWidth - unitWidth, kBoxHeight));
    box.field->setBorderStyle(ui::TextField::BorderStyle::None);
    box.field->setTextMaxLength(maxBytes);
    box.field->setPlaceholder(placeholder);
    box.field->setFont(ui::Font::system(15));
    box.field->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // This picks the keyboard; the text remains a string that is parsed when it is checked.
    if (digits)
        box.field->setKeyboardType(ui::KeyboardType::NumberPad);
    box.field->setDelegate(this);
    box.frame->addSubview(box.field);
    if (!unit.isEmpty()) {
        auto unitLabel
            = std::make_shared<ui::Label>(QRectF(w - 12 - unitWidth, 0, unitWidth, kBoxHeight));
        unitLabel->setFont(ui::Font::system(15));
        unitLabel->setTextColor(LQRedPacketStyle::kInk);
        unitLabel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        unitLabel->setText(unit);
        box.frame->addSubview(unitLabel);
    }
    addSubview(box.frame);
    m_fields.push_back(box.field);
    return box;
}

void LQSendRedPacketBaseView::addConfirm(qreal y, const QString &title)
{
    m_confirmBtn = std::make_shared<ui::Button>(
        QRectF(kFormMargin, y, bounds().width() - kFormMargin * 2, kConfirmHeight));
    m_confirmBtn->setTitle(title);
    m_confirmBtn->setTitleColor(Qt::white);
    m_confirmBtn->titleLabel()->setFont(ui::Font::system(17));
    m_confirmBtn->setCornerRadius(4);
    m_confirmBtn->setBackgroundColor(LQRedPacketStyle::kConfirmPale);
    m_confirmBtn->addTarget(
        ui::Control::TouchUpInside, [this](ui::Control &) { onClickConfirm(); });
    addSubview(m_confirmBtn);
}

void LQSendRedPacketBaseView::refreshConfirmColour()
{
    m_confirmBtn->setBackgroundColor(
        requiredFilled() ? LQRedPacketStyle::kConfirmReady : LQRedPacketStyle::kConfirmPale);
}

void LQSendRedPacketBaseView::onClickConfirm()
{
    // The pale button already says what is missing.
    if (requiredFilled())
        confirm();
}

bool LQSendRedPacketBaseView::textFieldShouldChangeCharacters(
    ui::TextField &field, ui::TextRange, const QString &replacement)
{
    // Tests the text as it is before the edit. Once the limit is reached an insertion is refused,
    // but an empty replacement, which is a deletion, goes through so the user can shorten the
    // text.
    if (&field != m_freeText || !tooLong(field.text()))
        return true;
    toast(kTooLongTip.arg(kFreeTextLimit));
    return replacement.isEmpty();
}

void LQSendRedPacketBaseView::touchesBegan(const ui::TouchSet &touches, const ui::Event &event)
{
    if (m_endsEditingOnTouch)
        ui::TextInput::endEditing(*this);
    else
        ui::View::touchesBegan(touches, event);
}

void LQSendRedPacketBaseView::toast(const QString &text)
{
    LQDialogView::showDialog(text);
}

QString LQSendRedPacketBaseView::messageOf(const LQTextField &field)
{
    return field.text().isEmpty() ? field.placeholder() : field.text();
}

bool LQSendRedPacketBaseView::moreShareThanCoins(const QString &number, const QString &total)
{
    // Compared as numbers, because as text "10" would sort before "9". Equal values pass.
    return LQGiftDataModel::integerValue(number) > LQGiftDataModel::integerValue(total);
}
