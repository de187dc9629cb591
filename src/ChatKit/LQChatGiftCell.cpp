/*
 * Draws a gift message as a card with a picture, a title and a text line. The constructor builds
 * one card per side, because colours and outline depend on the side; setup then shows one and
 * hides the other, so a reused cell can change sides without rebuilding. Positions are worked out
 * in layoutSubviews, which setup also calls at its end.
 */
#include "LQChatGiftCell.h"

#include "Font.h"
#include "LQChatStyle.h"
#include "LQImageViewWebImage.h"
#include "Log.h"

namespace
{
constexpr qreal kCardWidth = 220;
constexpr qreal kCardHeight = 60;
constexpr qreal kPicture = 44;
constexpr qreal kPad = 8;
constexpr qreal kTitleHeight = 18;
constexpr qreal kDescribeHeight = 16;
const QColor kGrey(0x99, 0x99, 0x99);
} // namespace

LQChatGiftCell::LQChatGiftCell(const QString &reuseIdentifier)
    : LQChatBaseCell(reuseIdentifier)
{
    setBackgroundColor(Qt::transparent);
    m_left = makeGiftView(0);
    m_right = makeGiftView(1);
}

// Builds one complete card and adds it to the cell; viewSide 1 gives the user's own look. The x of
// 0 is provisional until layoutSubviews runs. Text starts at 8 * 2 + 44 = 60 and is 220 - 60 - 8 =
// 152 wide.
LQChatGiftCell::GiftView LQChatGiftCell::makeGiftView(int viewSide)
{
    GiftView g;
    g.view
        = std::make_shared<ui::View>(QRectF(0, LQChatStyle::kRowMargin, kCardWidth, kCardHeight));
    g.view->setBackgroundColor(viewSide == 1 ? LQChatStyle::kOwnBubble : LQChatStyle::kPeerBubble);
    g.view->setMaskPath(chatBackgroundPath(g.view->bounds(), LQChatStyle::kBubbleRadius, viewSide));
    g.image = std::make_shared<ui::ImageView>(QRectF(kPad, kPad, kPicture, kPicture));
    g.image->setContentMode(ui::ContentMode::ScaleAspectFit);
    const qreal textX = kPad * 2 + kPicture;
    const qreal textWidth = kCardWidth - textX - kPad;
    g.title = std::make_shared<ui::Label>(QRectF(textX, kPad + 2, textWidth, kTitleHeight));
    g.title->setFont(ui::Font::bold(14));
    g.title->setTextColor(viewSide == 1 ? QColor(Qt::white) : LQChatStyle::kDarkText);
    g.describe = std::make_shared<ui::Label>(QRectF(textX, kPad + 24, textWidth, kDescribeHeight));
    g.describe->setFont(ui::Font::system(12));
    g.describe->setTextColor(viewSide == 1 ? QColor(255, 255, 255, 204) : kGrey);
    // The whole card is the button; it only writes a log line.
    g.button = std::make_shared<ui::Button>(g.view->bounds());
    g.button->addTarget(
        ui::Control::TouchUpInside, [](ui::Control &) { LQLog(QStringLiteral("click")); });
    // The button goes in last so that it lies over the picture and labels and receives the taps.
    for (const auto &child :
        std::initializer_list<ui::View::Ptr> { g.image, g.title, g.describe, g.button })
        g.view->addSubview(child);
    contentView().addSubview(g.view);
    return g;
}

void LQChatGiftCell::layoutSubviews()
{
    LQChatBaseCell::layoutSubviews();
    const QSizeF card(kCardWidth, kCardHeight);
    const QPointF left
        = isBarChat ? kRoomBubbleOrigin : QPointF(LQChatStyle::kRowMargin, LQChatStyle::kRowMargin);
    // Both cards are placed whichever one is hidden, so this does not depend on side.
    m_left.view->setFrame(QRectF(left, card));
    m_right.view->setFrame(QRectF(
        QPointF(bounds().width() - kCardWidth - LQChatStyle::kRowMargin, LQChatStyle::kRowMargin),
        card));
}

void LQChatGiftCell::setupCellWithSingleChatModel(std::shared_ptr<LQSingleChatMessageModel> model)
{
    LQChatBaseCell::setupCellWithSingleChatModel(model);
    const bool own = side != 0;
    m_left.view->setHidden(own);
    m_right.view->setHidden(!own);
    // Only the visible card is filled. The hidden one keeps the contents of an earlier message, so
    // it must stay hidden until a setup call fills it. A null model clears the texts.
    const GiftView &shown = own ? m_right : m_left;
    LQImageViewWebImage::setWebImageWithSubURLString(*shown.image, model ? model->icon : QString(),
        ui::Image::named(LQImageViewWebImage::kDefaultPlaceholder), 0);
    shown.title->setText(
        model ? QStringLiteral("%1 x %2").arg(model->giftname, model->num) : QString());
    shown.describe->setText(model ? model->content : QString());
    layoutSubviews();
}
