/*
 * Draws the summary card of an ended live session from a message's title, content and numbered
 * items. Item 0 is the time, 1 the bond gained, 2 the viewers, 3 the likes and 4 a free text. That
 * text is the one part of variable height, so getHeightWithModel and layoutSubviews both measure
 * it with freeTextHeight, and the row height fits the layout only while they agree.
 */
#include "LQNotificationLiveEndTableViewCell.h"

#include "Button.h"
#include "Font.h"
#include "Label.h"

#include <cmath>

namespace
{
// The tops down to kContentY are fixed; just the button below the free text moves with its height.
constexpr qreal kTitleY = 16;
constexpr qreal kTimeY = 42;
constexpr qreal kFiguresY = 68;
constexpr qreal kCaptionY = 92;
constexpr qreal kResultY = 118;
constexpr qreal kContentY = 146;
constexpr qreal kButtonGap = 10;
constexpr QSizeF kButtonSize { 140, 32 };
constexpr qreal kLabelHeight = 22;
constexpr qreal kFigureSize = 20;
const QColor kFigureColor { 0xFF, 0x66, 0x00 };
const QColor kButtonColor { 0xF9, 0xC2, 0x0A };

QString cont(const LQOfficialMessageModel &model, int index)
{
    return LQOfficialCard::itemText(LQOfficialCard::itemAt(model, index), "cont");
}

// Goes through a number, so the labels show an integer whatever text the item carries.
qint64 count(const LQOfficialMessageModel &model, int index)
{
    return LQOfficialMessageModel::integerValue(cont(model, index));
}

// The font size here has to match the one m_contentLabel is created with, or the measured height
// will not suit the drawn text.
qreal freeTextHeight(const QString &text)
{
    return LQOfficialCard::measuredHeight(text, ui::Font::system(LQOfficialCard::kTextSize));
}

} // namespace

LQNotificationLiveEndTableViewCell::LQNotificationLiveEndTableViewCell(
    const QString &reuseIdentifier)
    : LQOfficialCardCell(reuseIdentifier)
{
    m_titleLabel = addLabel(LQOfficialCard::kTitleSize, Qt::black);
    m_timeLabel = addLabel(LQOfficialCard::kSmallSize, LQOfficialCard::kTimeGrey);
    m_watchLabel = addLabel(kFigureSize, kFigureColor);
    m_likeLabel = addLabel(kFigureSize, kFigureColor);
    m_bondLabel = addLabel(kFigureSize, kFigureColor);
    for (const auto &label : { m_watchLabel, m_likeLabel, m_bondLabel })
        label->setTextAlignment(Qt::AlignCenter);
    m_likeCaption = addLabel(LQOfficialCard::kSmallSize, LQOfficialCard::kTimeGrey);
    m_likeCaption->setText(QStringLiteral("获得点赞"));
    m_bondCaption = addLabel(LQOfficialCard::kSmallSize, LQOfficialCard::kTimeGrey);
    m_bondCaption->setText(QStringLiteral("获得羁绊"));
    for (const auto &label : { m_likeCaption, m_bondCaption })
        label->setTextAlignment(Qt::AlignCenter);
    m_resultLabel = addLabel(LQOfficialCard::kTextSize, LQOfficialCard::kValueGrey);
    m_contentLabel = addLabel(LQOfficialCard::kTextSize, Qt::black);
    // Zero lifts the line limit, so the text can wrap over the full measured height.
    m_contentLabel->setNumberOfLines(0);
    m_contentLabel->setLineBreakMode(ui::LineBreakMode::WordWrap);
    m_button = addButton();
    m_button->setTitle(QStringLiteral("查看礼物消息"));
    m_button->setTitleColor(Qt::white);
    m_button->titleLabel()->setFont(ui::Font::system(LQOfficialCard::kSmallSize + 1));
    m_button->setBackgroundColor(kButtonColor);
    // Half of the 32-point height, 16, gives the button round ends.
    m_button->setCornerRadius(kButtonSize.height() / 2);
    m_button->addTarget(
        ui::Control::TouchUpInside, [this](ui::Control &) { onButtonClickAction(); });
}

qreal LQNotificationLiveEndTableViewCell::getHeightWithModel(const LQOfficialMessageModel &model)
{
    // Rounding up keeps a fractional height from cutting the card: 235.2 becomes 236. The cast to
    // float first drops tiny excesses, so 236.0000001 stays 236 instead of growing to 237.
    return std::ceil(float(kFixedHeight + freeTextHeight(cont(model, 4))));
}

void LQNotificationLiveEndTableViewCell::setDataWithModel(const LQOfficialMessageModel &model)
{
    m_titleLabel->setText(model.title);
    m_timeLabel->setText(cont(model, 0));
    // The items do not follow the order of the columns, which run viewers, likes, bond from left
    // to right.
    m_bondLabel->setText(QStringLiteral("+%1").arg(count(model, 1)));
    m_watchLabel->setText(QStringLiteral("%1人围观").arg(count(model, 2)));
    m_likeLabel->setText(QStringLiteral("+%1").arg(count(model, 3)));
    m_contentLabel->setText(cont(model, 4));
    m_resultLabel->setAttributedText(
        LQOfficialCard::withSmallArrows(model.content, ui::Font::pointSize(m_titleLabel->font())));
    // A new free text may have another height, which moves the button.
    setNeedsLayout();
}

void LQNotificationLiveEndTableViewCell::onButtonClickAction()
{
    // The callback is looked up at the time of the tap, so it can be set after construction; while
    // it is empty a tap does nothing.
    if (clickButtonBlock)
        clickButtonBlock();
}

void LQNotificationLiveEndTableViewCell::layoutSubviews()
{
    LQOfficialCardCell::layoutSubviews();
    const qreal x = LQOfficialCard::kTextInset;
    const qreal width = innerWidth();
    m_titleLabel->setFrame(QRectF(x, kTitleY, width, kLabelHeight));
    m_timeLabel->setFrame(QRectF(x, kTimeY, width, kLabelHeight));
    // An inner width of 300 gives columns of 100, with likes starting at x + 100 and bond at x +
    // 200. Their captions repeat those columns 24 points lower; the viewers need none because
    // their text contains its own wording.
    const qreal column = width / 3;
    m_watchLabel->setFrame(QRectF(x, kFiguresY, column, kLabelHeight));
    m_likeLabel->setFrame(QRectF(x + column, kFiguresY, column, kLabelHeight));
    m_bondLabel->setFrame(QRectF(x + 2 * column, kFiguresY, column, kLabelHeight));
    m_likeCaption->setFrame(QRectF(x + column, kCaptionY, column, kLabelHeight));
    m_bondCaption->setFrame(QRectF(x + 2 * column, kCaptionY, column, kLabelHeight));
    m_resultLabel->setFrame(QRectF(x, kResultY, width, kLabelHeight));
    // Measured from the label, which holds item 4 since setDataWithModel, so the cell need not
    // keep the model.
    const qreal text = freeTextHeight(m_contentLabel->text());
    m_contentLabel->setFrame(QRectF(x, kContentY, width, text));
    // The x of 0 is provisional, as setCenterX moves the button to the middle. A text 40 points
    // high puts its top at 146 + 40 + 10 = 196 and its bottom at 228.
    m_button->setFrame(QRectF(QPointF(0, kContentY + text + kButtonGap), kButtonSize));
    m_button->setCenterX(bounds().width() / 2);
}
