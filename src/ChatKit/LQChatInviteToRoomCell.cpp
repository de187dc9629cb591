/*
 * Builds two complete invitation groups per cell, one for each side, and shows just the one that
 * fits the message. The constructor makes both through makeGroup; setupCellWithSingleChatModel
 * hides one, fills the other with the room's picture and name, and has layoutSubviews place them.
 * Both enter buttons lead to onClickEnter, which takes the room id from the cell's current model,
 * so the buttons keep no room of their own.
 */
#include "LQChatInviteToRoomCell.h"

#include "Font.h"
#include "LQChatStyle.h"
#include "LQImageViewWebImage.h"

namespace
{
constexpr qreal kGroupWidth = 240;
constexpr qreal kGroupHeight = 60;
constexpr qreal kFace = 44;
constexpr qreal kInvitePad = 8;
constexpr qreal kEnterWidth = 48;
constexpr qreal kEnterHeight = 24;
const QColor kInviteGrey(0x99, 0x99, 0x99);
} // namespace

LQChatInviteToRoomCell::LQChatInviteToRoomCell(const QString &reuseIdentifier)
    : LQChatBaseCell(reuseIdentifier)
{
    m_left = makeGroup(0);
    m_right = makeGroup(1);
}

// Side 1 gets the user's own colours, with the button's colours swapped against the bubble. The
// frames set here hold the final size, and layoutSubviews later changes only the position.
LQChatInviteToRoomCell::Group LQChatInviteToRoomCell::makeGroup(int groupSide)
{
    Group g;
    g.view
        = std::make_shared<ui::View>(QRectF(0, LQChatStyle::kRowMargin, kGroupWidth, kGroupHeight));
    g.view->setBackgroundColor(groupSide == 1 ? LQChatStyle::kOwnBubble : LQChatStyle::kPeerBubble);
    g.view->setMaskPath(
        chatBackgroundPath(g.view->bounds(), LQChatStyle::kBubbleRadius, groupSide));
    g.face = std::make_shared<ui::ImageView>(QRectF(kInvitePad, kInvitePad, kFace, kFace));
    g.face->setContentMode(ui::ContentMode::ScaleAspectFill);
    g.face->setCornerRadius(6);
    g.face->setClipsToBounds(true);
    const qreal textX = kInvitePad * 2 + kFace;
    // With these constants the text starts at 8 * 2 + 44 = 60 and is 240 - 60 - 48 - 16 = 116
    // wide. It ends at 176, which leaves 8 points before the button at 184.
    const qreal textWidth = kGroupWidth - textX - kEnterWidth - kInvitePad * 2;
    const QColor ink = groupSide == 1 ? QColor(Qt::white) : LQChatStyle::kDarkText;
    g.title = std::make_shared<ui::Label>(QRectF(textX, kInvitePad + 2, textWidth, 18));
    g.title->setFont(ui::Font::bold(14));
    g.title->setTextColor(ink);
    g.content = std::make_shared<ui::Label>(QRectF(textX, kInvitePad + 24, textWidth, 16));
    g.content->setFont(ui::Font::system(12));
    g.content->setTextColor(groupSide == 1 ? QColor(255, 255, 255, 204) : kInviteGrey);
    g.content->setText(QStringLiteral("邀请你进入房间"));
    g.enter = std::make_shared<ui::Button>(QRectF(kGroupWidth - kEnterWidth - kInvitePad,
        (kGroupHeight - kEnterHeight) / 2, kEnterWidth, kEnterHeight));
    g.enter->setTitle(QStringLiteral("进入"));
    g.enter->titleLabel()->setFont(ui::Font::system(12));
    g.enter->setTitleColor(groupSide == 1 ? LQChatStyle::kOwnBubble : Qt::white);
    g.enter->setBackgroundColor(groupSide == 1 ? QColor(Qt::white) : LQChatStyle::kOwnBubble);
    g.enter->setCornerRadius(kEnterHeight / 2);
    g.enter->addTarget(ui::Control::TouchUpInside, [this](ui::Control &) { onClickEnter(); });
    for (const auto &child :
        std::initializer_list<ui::View::Ptr> { g.face, g.title, g.content, g.enter })
        g.view->addSubview(child);
    contentView().addSubview(g.view);
    return g;
}

// Moves the groups but keeps their sizes, so the mask paths cut in makeGroup still fit. The right
// group's x follows from the cell's width and has to be worked out again when that changes. In a
// room the left group starts at kRoomBubbleOrigin instead of the row margin.
void LQChatInviteToRoomCell::layoutSubviews()
{
    LQChatBaseCell::layoutSubviews();
    const QPointF left
        = isBarChat ? kRoomBubbleOrigin : QPointF(LQChatStyle::kRowMargin, LQChatStyle::kRowMargin);
    m_left.view->setFrame(QRectF(left, m_left.view->bounds().size()));
    m_right.view->setFrame(QRectF(
        QPointF(bounds().width() - kGroupWidth - LQChatStyle::kRowMargin, LQChatStyle::kRowMargin),
        m_right.view->bounds().size()));
}

void LQChatInviteToRoomCell::setupCellWithSingleChatModel(
    std::shared_ptr<LQSingleChatMessageModel> model)
{
    LQChatBaseCell::setupCellWithSingleChatModel(model);
    // Read after the base class has taken the model. A reused cell may have shown the other group
    // before, so both hidden flags are set each time.
    const bool own = side != 0;
    m_left.view->setHidden(own);
    m_right.view->setHidden(!own);
    const Group &shown = own ? m_right : m_left;
    LQImageViewWebImage::setWebImageWithSubURLString(*shown.face,
        model ? model->faceimg : QString(),
        ui::Image::named(LQImageViewWebImage::kDefaultPlaceholder), 0);
    shown.title->setText(model ? model->roomName : QString());
    // Places the groups at once instead of waiting for the next layout pass.
    layoutSubviews();
}

void LQChatInviteToRoomCell::onClickEnter()
{
    // Without a delegate or a single-chat model the tap does nothing.
    if (delegate && singelChatModel)
        delegate->didEnterRoom(*this, singelChatModel->roomId);
}
