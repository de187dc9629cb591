/*
 * Runs the dialog that shows an opened, waiting or missed red packet. One shared view serves every
 * show: a show function fills its texts, stores what the detail link will need and calls present,
 * which adds the view to a window, fades it in, then scales one label and turns the portrait. A
 * tap anywhere comes to onTapView, which closes the dialog or follows the link. Because shows can
 * follow each other faster than the animations end, m_showCount tells a late completion that its
 * show is over.
 */
#include "LQOpenRedPacketView.h"

#include "BasicAnimation.h"
#include "Font.h"
#include "LQImageViewWebImage.h"
#include "LQNotificationCenter.h"
#include "LQRedPacketStyle.h"
#include "LQSocketBarHelper.h"
#include "LayerAnimator.h"
#include "Screen.h"
#include "TapGestureRecognizer.h"
#include "UserText.h"
#include "ViewAnimation.h"
#include "Window.h"

#include <QtMath>

namespace
{
constexpr qreal kFaceSize = 70;
constexpr qreal kFaceCentreY = 90;
constexpr qreal kNameY = 130;
constexpr qreal kContentY = 160;
constexpr qreal kAmountY = 190;
constexpr qreal kAmountHeight = 50;
constexpr qreal kLineHeight = 30;
constexpr qreal kTipY = 280;
constexpr qreal kBigTipY = 230;
constexpr qreal kTipFont = 14;
constexpr qreal kBigTipFont = 20;
constexpr qreal kTipAlpha = 0.8;
constexpr qreal kLinkBottomGap = 50;
const QString kTurnKey = QStringLiteral("openRedPacketTurn");
const QString kRoomDetailNotification = QStringLiteral("openRoomRedPacket");

std::shared_ptr<ui::Label> openViewLabel(const QRectF &frame, const QColor &colour, qreal size)
{
    auto label = std::make_shared<ui::Label>(frame);
    label->setTextColor(colour);
    label->setTextAlignment(Qt::AlignCenter);
    label->setFont(ui::Font::system(size));
    return label;
}

} // namespace

LQOpenRedPacketView::LQOpenRedPacketView(const QRectF &frame)
    : ui::View(frame)
{
    buildLayout();
}

std::shared_ptr<LQOpenRedPacketView> LQOpenRedPacketView::sharedOpenView()
{
    // Made on the first call with the screen's bounds at that time, and kept for the rest of the
    // run. The static pointer owns the view while it is in no window, so animation blocks can hold
    // a plain this.
    static const auto view = std::make_shared<LQOpenRedPacketView>(ui::Screen::main().bounds());
    return view;
}

void LQOpenRedPacketView::buildLayout()
{
    m_backgroundView = std::make_shared<ui::View>(bounds());
    m_backgroundView->setBackgroundColor(QColor(128, 128, 128, 102));
    // The recognizer covers the whole backdrop, card included, and gives the point in the card's
    // coordinates, the ones the link's frame uses. The card is made further down, which is fine
    // because the block runs only on a tap.
    m_backgroundView->addGestureRecognizer(
        std::make_shared<ui::TapGestureRecognizer>([this](ui::GestureRecognizer &tap) {
            onTapView(tap.locationInView(m_redPacketView.get()));
        }));
    addSubview(m_backgroundView);

    const qreal w = kCardWidth;
    m_redPacketView = std::make_shared<ui::ImageView>(QRectF(0, 0, w, kCardHeight));
    m_redPacketView->setImage(ui::Image::named(QStringLiteral("icon_redpacket_bg")));
    m_redPacketView->setContentMode(ui::ContentMode::ScaleAspectFill);
    m_redPacketView->setCenter(m_backgroundView->bounds().center());
    m_backgroundView->addSubview(m_redPacketView);

    m_portrait = std::make_shared<ui::ImageView>(QRectF(0, 0, kFaceSize, kFaceSize));
    m_portrait->setCenter(QPointF(w / 2, kFaceCentreY));
    m_portrait->setCornerRadius(kFaceSize / 2);
    m_portrait->setClipsToBounds(true);
    m_portrait->setBackgroundColor(Qt::blue);
    m_nickNameLabel = openViewLabel(QRectF(0, kNameY, w, kLineHeight), Qt::white, 18);
    m_contentLabel = openViewLabel(QRectF(0, kContentY, w, kLineHeight), Qt::white, 18);
    m_amountLabel
        = openViewLabel(QRectF(0, kAmountY, w, kAmountHeight), LQRedPacketStyle::kGold, 35);
    m_tipLabel = openViewLabel(QRectF(0, kTipY, w, kLineHeight), LQRedPacketStyle::kGold, kTipFont);
    m_tipLabel->setAlpha(kTipAlpha);
    // The link gets no target of its own; onTapView recognises a tap on it by its frame.
    m_detailBtn = std::make_shared<ui::Button>(
        QRectF(0, kCardHeight - kLinkBottomGap, w, kLineHeight), ui::Button::Type::System);
    m_detailBtn->setTitle(QStringLiteral("查看领取详情>>"));
    m_detailBtn->setTitleColor(LQRedPacketStyle::kGold);
    m_detailBtn->titleLabel()->setFont(ui::Font::system(kTipFont));
    for (const ui::View::Ptr &child : std::initializer_list<ui::View::Ptr> {
             m_portrait, m_nickNameLabel, m_contentLabel, m_amountLabel, m_tipLabel, m_detailBtn })
        m_redPacketView->addSubview(child);
}

void LQOpenRedPacketView::setupWithNickName(const Content &content)
{
    // The prefix, like the unit after the amount below, appears only with a value, so an empty
    // field leaves no stray words.
    m_nickNameLabel->setText(content.nickname.isEmpty()
            ? QString()
            : QStringLiteral("来自%1").arg(ui::UserText::name(content.nickname)));
    m_amountLabel->setText(
        content.amount.isEmpty() ? QString() : QStringLiteral("%1 耀币").arg(content.amount));
    m_contentLabel->setText(content.content);
    LQImageViewWebImage::setWebImageWithSubURLString(*m_portrait, content.face, ui::Image());
    // Nothing to name and nothing paid reads as waiting, unless a tip was given.
    const bool waiting
        = content.nickname.isEmpty() && content.amount.isEmpty() && content.tip.isEmpty();
    // Greeting and face do not count here: content with only those two still shows the waiting
    // tip.
    m_tipLabel->setText(waiting ? kWaitingTip : content.tip);
    m_detailBtn->setHidden(!content.isDetail);
    // These two tips are the dialog's main message, so they move up from 280 to 230 and grow from
    // 14 to 20 points. Frame and font are set on every call, as the label may still have the look
    // of the show before.
    const bool big = content.tip == kTooLateTip || content.tip == kExpiredTip;
    m_tipLabel->setFrame(QRectF(0, big ? kBigTipY : kTipY, kCardWidth, kLineHeight));
    m_tipLabel->setFont(ui::Font::system(big ? kBigTipFont : kTipFont));
}

std::shared_ptr<LQOpenRedPacketView> LQOpenRedPacketView::showOpenRedPacketViewWithNickName(
    const Content &content, const QString &bid)
{
    const auto view = sharedOpenView();
    view->m_isShow = true;
    // A handler left by an earlier room show would otherwise take this packet's detail link.
    view->m_detailHandler = nullptr;
    view->setupWithNickName(content);
    view->m_bid = bid;
    // Both scales are absolute, not steps on top of each other: a start of 0.5 would end at 2.
    view->present(*view->m_amountLabel, kAmountStartScale, 1 / kAmountStartScale);
    return view;
}

std::shared_ptr<LQOpenRedPacketView> LQOpenRedPacketView::showRoomChatRedPacketViewWithJsonDict(
    const QVariantMap &dict, const QString &bid, DetailHandler handler)
{
    const auto view = sharedOpenView();
    view->m_isShow = true;
    // A key missing from the dictionary reads as an empty string, so a reply with neither nickname
    // nor gold shows the waiting tip.
    view->setupWithNickName({ .nickname = dict.value(QStringLiteral("nickname")).toString(),
        .amount = dict.value(QStringLiteral("gold")).toString(),
        .content = dict.value(QStringLiteral("msg")).toString(),
        .face = dict.value(QStringLiteral("face")).toString(),
        .isDetail = true });
    // Kept for the detail link, which looks at the model when no handler was given.
    view->m_roomChatModel = LQBaseModel::initWithJsonDict<RoomChatModel>(dict);
    view->m_bid = bid;
    view->m_detailHandler = std::move(handler);
    view->present(*view->m_amountLabel, kAmountStartScale, 1 / kAmountStartScale);
    return view;
}

std::shared_ptr<LQOpenRedPacketView> LQOpenRedPacketView::showRoomChatRedPacketTooLateViewWith(
    const RoomChatModelPtr &line, DetailHandler handler)
{
    // Without a line the dialog still opens, with empty texts and the tip.
    const auto view = sharedOpenView();
    view->m_isShow = true;
    view->setupWithNickName({ .nickname = line ? line->nickname : QString(),
        .content = line ? line->msg : QString(),
        .face = line ? line->face : QString(),
        .tip = kTooLateTip,
        .isDetail = true });
    view->m_roomChatModel = line;
    // The link names the run-out packet, not one shown before.
    view->m_bid = line ? line->bId : QString();
    view->m_detailHandler = std::move(handler);
    // No amount is given in this show, so the tip is the label that settles.
    view->present(*view->m_tipLabel, kTipStartScale, kTipEndScale);
    return view;
}

void LQOpenRedPacketView::present(ui::View &settling, qreal startScale, qreal endScale)
{
    // The count rises before the old animations are removed, so a completion of an earlier show
    // finds another number and does nothing, whether it runs during the removal or later.
    const quint64 show = ++m_showCount;
    // A close still fading out ends here: its look is put back at once.
    for (ui::View *faded :
        { m_backgroundView.get(), static_cast<ui::View *>(m_redPacketView.get()) }) {
        ui::LayerAnimator::shared().removeAll(*faded);
        faded->setAlpha(1);
    }
    ui::LayerAnimator::shared().removeAll(*this);
    // The portrait's turn is an animation of its own and would go on into the new show.
    ui::LayerAnimator::shared().remove(*m_portrait, kTurnKey);
    // Either label may still be scaled from the last show, and this one settles only one of them,
    // so both are reset.
    m_amountLabel->setTransform({});
    m_tipLabel->setTransform({});
    // The last window in the list takes the view. sharedOpenView() is called for the owning
    // pointer addSubview wants, which a plain this cannot give.
    const auto windows = ui::Window::windows();
    if (!windows.empty())
        windows.back()->addSubview(sharedOpenView());
    // Set outside the animation, so the label has its starting scale and the view is invisible
    // before the first frame of the fade.
    settling.setTransform(QTransform::fromScale(startScale, startScale));
    setAlpha(0);
    ui::View *settlingView = &settling;
    ui::ViewAnimation::animate(
        kFadeInSec, 0, 0, [this] { setAlpha(1); },
        [this, show, settlingView, endScale](bool) {
            // The second stage starts only for the show that began the fade; a newer one brings
            // its own.
            if (show != m_showCount)
                return;
            ui::ViewAnimation::animate(kSettleSec, kSettleDelaySec,
                ui::ViewAnimation::LayoutSubviews, [settlingView, endScale] {
                    settlingView->setTransform(QTransform::fromScale(endScale, endScale));
                });
            turnPortrait(0, M_PI, true);
        });
}

void LQOpenRedPacketView::turnPortrait(qreal from, qreal to, bool thenAgain)
{
    // A full turn in two halves: 0 to π, then, from didStop, π to 2π, which faces front again.
    auto turn = std::make_shared<ui::BasicAnimation>(QStringLiteral("transform.rotation.y"));
    turn->fromValue = from;
    turn->toValue = to;
    turn->durationSec = kHalfTurnSec;
    turn->fillMode = ui::Animation::FillMode::Forwards;
    // The first half stays in place when it ends, so the portrait does not jump back to 0 before
    // the second takes over. The second can be removed, as 2π looks the same as no rotation.
    turn->removedOnCompletion = !thenAgain;
    if (thenAgain)
        turn->didStop = [this, to](bool finished) {
            // A first half that was cut short starts no second one, so a removed turn does not
            // come back.
            if (finished)
                turnPortrait(to, 2 * to, false);
        };
    // Both halves use the same key, so present can stop whichever is running.
    ui::LayerAnimator::shared().add(*m_portrait, turn, kTurnKey);
}

void LQOpenRedPacketView::dismissSelf()
{
    // Sent before the fade, so listeners need not wait for the dialog to be gone.
    LQNotificationCenter::sendNotificationWithName(kDismissNotification,
        m_singleChatModel ? QVariant::fromValue(m_singleChatModel) : QVariant());
    // Read, not raised: closing is not a show, and the completion below compares against this
    // number.
    const quint64 show = m_showCount;
    ui::ViewAnimation::animate(
        kCloseSec,
        [this] {
            m_backgroundView->setAlpha(0);
            m_redPacketView->setAlpha(0);
        },
        [this, show](bool) {
            // A show that began meanwhile keeps the dialog up.
            if (show != m_showCount)
                return;
            // The look is restored only once the view is out of its window; done earlier, the
            // dialog would flash back. m_isShow stays true throughout the fade.
            removeFromSuperview();
            m_backgroundView->setAlpha(1);
            m_redPacketView->setAlpha(1);
            m_isShow = false;
        });
}

void LQOpenRedPacketView::onTapView(const QPointF &pointInCard)
{
    // Frame and point are both in the card's coordinates, and the edges count as inside. A hidden
    // link does not count, so a tap there closes the dialog like one anywhere else.
    const QRectF link = m_detailBtn->frame();
    const bool onLink = !m_detailBtn->isHidden() && pointInCard.x() >= link.left()
        && pointInCard.x() <= link.right() && pointInCard.y() >= link.top()
        && pointInCard.y() <= link.bottom();
    if (onLink)
        onClickDetailButton();
    else
        dismissSelf();
}

void LQOpenRedPacketView::onClickDetailButton()
{
    // The close comes first, so its notification goes out before the handler or the detail
    // notification, either of which may open something else.
    dismissSelf();
    if (m_detailHandler) {
        // The handler is taken out of the member before it runs, so it is used once, and a handler
        // that shows the dialog again can store a new one without it being wiped afterwards.
        const DetailHandler handler = std::move(m_detailHandler);
        m_detailHandler = nullptr;
        handler(m_bid);
        return;
    }
    // Without a handler the chat model goes before the room model, and only one notification is
    // sent.
    if (m_singleChatModel)
        LQNotificationCenter::sendNotificationWithName(
            kDetailNotification, QVariant::fromValue(m_singleChatModel));
    else if (m_roomChatModel)
        LQNotificationCenter::sendNotificationWithName(kRoomDetailNotification, m_bid);
    // This request follows whichever notification was sent, or none; the handler's path returns
    // before it.
    LQSocketBarHelper::socketGetBonusInfo(m_bid);
}
