/*
 * Fills a reusable chat row with a red packet from either a private chat message or a room line.
 * Both setups run the base class first, then set the bubble's state, side and type, and load its
 * picture last, since the picture is chosen from those three. Layout then places the bubble again
 * at the row's real width. A tap passes through onClickRedPacket to the delegate, and some taps
 * switch the bubble off until a timer or a closing dialog ends the hold.
 */
#include "LQChatRedPacketCell.h"

#include "Font.h"
#include "LQRedPacketStyle.h"
#include "Screen.h"

namespace
{
constexpr qreal kBubbleWidth = 120;
constexpr qreal kBubbleHeight = 132;
constexpr qreal kBubbleInset = 5;
// From the row's right edge to the bubble's left edge: 120 of width plus the inset of 5, so in a
// row 320 wide the user's own bubble starts at 195.
constexpr qreal kBubbleRightGap = 125;
// The packet's card inside the bubble picture: the tail takes 8 points of
// its side, the other edge 2.
constexpr qreal kCardTailSide = 8;
constexpr qreal kCardFarSide = 2;
constexpr qreal kTextMargin = 6;
// 120 - 8 - 2 - 2 * 6 = 98 points, the same on both sides because only the starting x changes with
// the tail.
constexpr qreal kTextWidth = kBubbleWidth - kCardTailSide - kCardFarSide - 2 * kTextMargin;
// Two lines of the greeting's 15-point font.
constexpr qreal kMessageHeight = 40;
constexpr qreal kMessageY = 60;
constexpr qreal kOpenedHeight = 30;
constexpr qreal kOpenedY = 102;
constexpr qreal kOpenedAlpha = 0.8;
const QString kOpenedText = QStringLiteral("已领取");
} // namespace

LQChatRedPacketCell::LQChatRedPacketCell(const QString &reuseIdentifier)
    : LQChatBaseCell(reuseIdentifier)
{
    m_redPacketBtn = std::make_shared<LQChatRedPacketButton>(
        QRectF(kBubbleInset, kBubbleInset, kBubbleWidth, kBubbleHeight));
    m_redPacketBtn->addTarget(
        ui::Control::TouchUpInside, [this](ui::Control &) { onClickRedPacket(); });
    m_openedLabel = std::make_shared<ui::Label>();
    m_openedLabel->setTextAlignment(Qt::AlignCenter);
    m_openedLabel->setTextColor(LQRedPacketStyle::kInk);
    m_openedLabel->setBackgroundColor(Qt::transparent);
    m_openedLabel->setFont(ui::Font::system(12));
    m_openedLabel->setText(kOpenedText);
    m_openedLabel->setAlpha(kOpenedAlpha);
    // The label and the greeting lie on top of the bubble button; with interaction off, a tap on
    // either counts as a tap on the bubble.
    m_openedLabel->setUserInteractionEnabled(false);
    m_messageBtn = std::make_shared<ui::Button>();
    m_messageBtn->setTitleColor(LQRedPacketStyle::kGold);
    m_messageBtn->titleLabel()->setFont(ui::Font::system(15));
    m_messageBtn->titleLabel()->setNumberOfLines(2);
    m_messageBtn->titleLabel()->setTextAlignment(Qt::AlignCenter);
    m_messageBtn->setUserInteractionEnabled(false);
    m_redPacketBtn->addSubview(m_messageBtn);
    m_redPacketBtn->addSubview(m_openedLabel);
    contentView().addSubview(m_redPacketBtn);
    // The open dialog's close gives the bubble back at once.
    m_observer.observe(QStringLiteral("dismissOpenRedPacketView"),
        [this](const LQNotification &) { enableBtn(); });
}

LQChatRedPacketCell::~LQChatRedPacketCell() = default;

void LQChatRedPacketCell::setupCellWithSingleChatModel(
    std::shared_ptr<LQSingleChatMessageModel> model)
{
    // The side used below is the one that stands after the base class's setup; nothing here sets
    // it.
    LQChatBaseCell::setupCellWithSingleChatModel(model);
    if (!model)
        return;
    // Unknown states and kinds keep what the reused cell showed.
    const QString &state = model->state;
    // The message's states are not the button's: empty, "0" and "2" become button state 1, and "1"
    // becomes button state 2.
    if (state.isEmpty() || state == QLatin1String("0") || state == QLatin1String("2")) {
        m_redPacketBtn->redPacketState = 1;
        m_openedLabel->setHidden(true);
    } else if (state == QLatin1String("1")) {
        m_redPacketBtn->redPacketState = 2;
        m_openedLabel->setHidden(false);
        m_openedLabel->setText(kOpenedText);
    }
    m_redPacketBtn->redPacketSide = side;
    placeForSide(side);
    if (model->type == QLatin1String("1")) {
        m_redPacketBtn->redPacketType = 1;
        m_messageBtn->setImage({});
    } else if (model->type == QLatin1String("2")) {
        m_redPacketBtn->redPacketType = 2;
    }
    // A password, when the message has one, is shown in place of the greeting, whatever the type.
    m_messageBtn->setTitle(model->pwd.isEmpty() ? model->content : model->pwd);
    m_redPacketBtn->loadRedPacketImage();
}

void LQChatRedPacketCell::setupCellWithBarChatModel(std::shared_ptr<RoomChatModel> model)
{
    LQChatBaseCell::setupCellWithBarChatModel(model);
    // A room line is always drawn on the left, below its sender's name.
    side = 0;
    // A room packet shows new until its line says it was grabbed.
    const bool grabbed = model && model->grabed == QLatin1String("1");
    m_redPacketBtn->redPacketState = grabbed ? 2 : 1;
    m_openedLabel->setHidden(!grabbed);
    if (grabbed)
        m_openedLabel->setText(kOpenedText);
    m_redPacketBtn->redPacketSide = 0;
    placeForSide(0);
    // Text that is not a number reads as 0, as does a missing model; 0 matches neither branch, so
    // the bubble's type stays as it was.
    const int type = model ? model->type.toInt() : 0;
    // Room lines number their kinds differently from chat messages: 1 and 4 get the normal
    // picture, 2 and 10 the password one.
    if (type == 1 || type == 4) {
        m_redPacketBtn->redPacketType = 1;
        m_messageBtn->setImage({});
    } else if (type == 2 || type == 10) {
        m_redPacketBtn->redPacketType = 2;
    }
    m_messageBtn->setTitle(model ? model->msg : QString());
    m_redPacketBtn->loadRedPacketImage();
}

void LQChatRedPacketCell::placeForSide(int bubbleSide)
{
    // A cell set up before it has a size takes the screen's width for now; layoutSubviews places a
    // chat row again once the bounds are known.
    const qreal width
        = bounds().width() > 0 ? bounds().width() : ui::Screen::main().bounds().width();
    // The texts keep a margin inside the card, whichever side its tail is on.
    const qreal textX = (bubbleSide == 1 ? kCardFarSide : kCardTailSide) + kTextMargin;
    // In a row 320 wide the user's own bubble lies at x 195 with its texts at 2 + 6 = 8; the
    // peer's lies at x 5 with its texts at 8 + 6 = 14. The text frames are relative to the bubble.
    m_redPacketBtn->setFrame(QRectF(bubbleSide == 1 ? width - kBubbleRightGap : kBubbleInset,
        kBubbleInset, kBubbleWidth, kBubbleHeight));
    m_messageBtn->setFrame(QRectF(textX, kMessageY, kTextWidth, kMessageHeight));
    m_openedLabel->setFrame(QRectF(textX, kOpenedY, kTextWidth, kOpenedHeight));
}

void LQChatRedPacketCell::layoutSubviews()
{
    LQChatBaseCell::layoutSubviews();
    // Only the origin moves for a room line; the bubble's size and the text frames are those
    // placeForSide(0) gave during setup.
    if (isBarChat)
        m_redPacketBtn->setOrigin(kRoomBubbleOrigin);
    else
        placeForSide(side);
}

void LQChatRedPacketCell::onClickRedPacket()
{
    // A room line's packet is opened by the room's red-packet logic.
    if (isBarChat) {
        if (delegate && barChatModel)
            delegate->didClickRoomChatRedPacket(*this, barChatModel);
        return;
    }
    if (!singelChatModel)
        return;
    // A second owner of the model, so it outlives the delegate's call even if that call sets the
    // cell up with another message.
    const auto model = singelChatModel;
    // An empty state reads as 0 and so counts as new here. State "2" looks new as well but is not
    // held, and neither are password packets or the user's own.
    if (model->state.toInt() == 0 && model->type.toInt() == 1 && side == 0) {
        m_redPacketBtn->setUserInteractionEnabled(false);
        // This method is public and can be called during a hold; the earlier timer goes first, so
        // that the new hold lasts its full 1000 ms.
        m_reenableTimer.cancel();
        m_reenableTimer = platform::RunLoop::main().after(kReenableMs, [this] { enableBtn(); });
    }
    if (delegate)
        delegate->didClickRedPacket(*this, model);
}

void LQChatRedPacketCell::enableBtn()
{
    // When a dialog's close comes before the timer, the timer is still pending and would otherwise
    // fire into a later hold. The observer does not look at which packet was closed, so the close
    // of a dialog for another packet ends the hold too.
    m_reenableTimer.cancel();
    m_redPacketBtn->setUserInteractionEnabled(true);
}
