/*
 * Lays a tip text and two round-ended buttons in one row, placed from the right edge inwards, and
 * passes each button's tap to the handler its owner has set.
 */
#include "LQChatStrangerView.h"

#include "Button.h"
#include "Font.h"
#include "LQChatStyle.h"
#include "Label.h"

namespace
{
constexpr qreal kStrangerInset = 10;
constexpr qreal kStrangerButtonWidth = 72;
constexpr qreal kStrangerButtonGap = 8;
constexpr qreal kStrangerButtonHeight = 28;
constexpr qreal kStrangerFontPt = 13;
const QColor kStrangerBar { 0xFF, 0xF6, 0xE5 };
const QColor kStrangerTip { 0x99, 0x77, 0x44 };
const QColor kStrangerAdd { 0xFF, 0x95, 0x18 };
const QColor kStrangerBlock { 0xB0, 0xB0, 0xB0 };

// The button is centred in the bar's height, and a radius of half its own height rounds the ends
// fully: in a bar 44 high it sits at y = 8 with a radius of 14.
std::shared_ptr<ui::Button> strangerButton(
    const QString &title, const QColor &colour, qreal x, qreal barHeight)
{
    auto button = ui::Button::create(ui::Button::Type::Custom,
        { x, (barHeight - kStrangerButtonHeight) / 2, kStrangerButtonWidth,
            kStrangerButtonHeight });
    button->setTitle(title);
    button->setTitleColor(Qt::white);
    button->titleLabel()->setFont(ui::Font::system(kStrangerFontPt));
    button->setBackgroundColor(colour);
    button->setCornerRadius(kStrangerButtonHeight / 2);
    return button;
}
} // namespace

LQChatStrangerView::LQChatStrangerView(const QRectF &frame)
    : ui::View(frame)
{
    setBackgroundColor(kStrangerBar);
    const qreal w = frame.width();
    const qreal h = frame.height();
    // For a frame 375 wide blockX is 375 - 10 - 72 = 293 and addX is 293 - 8 - 72 = 213; the label
    // gets what is left, from 10 to 213. This is worked out once, so the frame passed in must
    // already have its final width.
    const qreal blockX = w - kStrangerInset - kStrangerButtonWidth;
    const qreal addX = blockX - kStrangerButtonGap - kStrangerButtonWidth;
    m_tipLabel = std::make_shared<ui::Label>(QRectF(kStrangerInset, 0, addX - kStrangerInset, h));
    m_tipLabel->setText(QStringLiteral("对方还不是你的好友"));
    m_tipLabel->setFont(ui::Font::system(kStrangerFontPt));
    m_tipLabel->setTextColor(kStrangerTip);
    addSubview(m_tipLabel);
    m_addFriendBtn = strangerButton(QStringLiteral("加为好友"), kStrangerAdd, addX, h);
    m_addFriendBtn->addTarget(
        ui::Control::TouchUpInside, [this](ui::Control &) { onClickAddFriend(*m_addFriendBtn); });
    addSubview(m_addFriendBtn);
    m_blockFriendBtn = strangerButton(QStringLiteral("拉黑"), kStrangerBlock, blockX, h);
    m_blockFriendBtn->addTarget(ui::Control::TouchUpInside,
        [this](ui::Control &) { onClickBlockFriend(*m_blockFriendBtn); });
    addSubview(m_blockFriendBtn);
}

void LQChatStrangerView::onClickAddFriend(ui::Button &sender)
{
    // An unset handler is allowed, and calling an empty std::function would throw.
    if (addFriendHandler)
        addFriendHandler(sender);
}

void LQChatStrangerView::onClickBlockFriend(ui::Button &sender)
{
    if (blockFriendHandler)
        blockFriendHandler(sender);
}
