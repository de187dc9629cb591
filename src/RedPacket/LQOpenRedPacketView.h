#pragma once

#include "Button.h"
#include "ImageView.h"
#include "LQSingleChatMessageModel.h"
#include "Label.h"
#include "RoomChatModel.h"
#include "View.h"

#include <functional>

// The opened red packet over the whole app, one instance for the run: a dim
// backdrop and a card with the sender's face, "来自" and name, the greeting
// or password, the amount, a tip and, after a grab, the link
// "查看领取详情>>". A tap anywhere closes it; a tap on the link closes it
// and asks for the packet's details. Every close posts
// "dismissOpenRedPacketView" with the recorded chat message.
class LQOpenRedPacketView : public ui::View
{
public:
    using DetailHandler = std::function<void(const QString &bid)>;

    static constexpr qreal kCardWidth = 260;
    static constexpr qreal kCardHeight = 350;
    static constexpr qreal kFadeInSec = 0.25;
    static constexpr qreal kSettleDelaySec = 0.5;
    static constexpr qreal kSettleSec = 0.35;
    static constexpr qreal kHalfTurnSec = 0.25;
    static constexpr qreal kCloseSec = 0.35;
    static constexpr qreal kAmountStartScale = 1.3;
    static constexpr qreal kTipStartScale = 1.2;
    static constexpr qreal kTipEndScale = 1 / 1.05;
    static inline const QString kWaitingTip = QStringLiteral("等待对方领取红包");
    static inline const QString kExpiredTip = QStringLiteral("红包已过期");
    static inline const QString kTooLateTip = QStringLiteral("来晚一步，红包被领完了");
    static inline const QString kDismissNotification = QStringLiteral("dismissOpenRedPacketView");
    static inline const QString kDetailNotification = QStringLiteral("singleChatRedPacketInfo");

    struct Content {
        QString nickname;
        QString amount;
        QString content;
        QString face;
        QString tip;
        bool isDetail = false;
    };

    explicit LQOpenRedPacketView(const QRectF &frame);

    static std::shared_ptr<LQOpenRedPacketView> sharedOpenView();
    // Fills and shows the shared dialog on the last window; the caller may
    // then record its chat message.
    static std::shared_ptr<LQOpenRedPacketView> showOpenRedPacketViewWithNickName(
        const Content &content, const QString &bid);
    // The room forms: their link calls the handler instead of posting.
    static std::shared_ptr<LQOpenRedPacketView> showRoomChatRedPacketViewWithJsonDict(
        const QVariantMap &dict, const QString &bid, DetailHandler handler);
    static std::shared_ptr<LQOpenRedPacketView> showRoomChatRedPacketTooLateViewWith(
        const RoomChatModelPtr &line, DetailHandler handler);

    void setupWithNickName(const Content &content);
    void setSingleChatModel(std::shared_ptr<LQSingleChatMessageModel> model)
    {
        m_singleChatModel = std::move(model);
    }
    const std::shared_ptr<LQSingleChatMessageModel> &singleChatModel() const
    {
        return m_singleChatModel;
    }
    const RoomChatModelPtr &roomChatModel() const { return m_roomChatModel; }
    const QString &bid() const { return m_bid; }
    bool isShow() const { return m_isShow; }

    void dismissSelf();
    // A tap at a point of the card's coordinates.
    void onTapView(const QPointF &pointInCard);
    void onClickDetailButton();

    ui::View &backgroundView() { return *m_backgroundView; }
    ui::ImageView &redPacketView() { return *m_redPacketView; }
    ui::ImageView &portrait() { return *m_portrait; }
    ui::Label &nickNameLabel() { return *m_nickNameLabel; }
    ui::Label &contentLabel() { return *m_contentLabel; }
    ui::Label &amountLabel() { return *m_amountLabel; }
    ui::Label &tipLabel() { return *m_tipLabel; }
    ui::Button &detailBtn() { return *m_detailBtn; }

protected:
    void touchesBegan(const ui::TouchSet &, const ui::Event &) override { }
    void touchesEnded(const ui::TouchSet &, const ui::Event &) override { }

private:
    void buildLayout();
    // On the last window, with its entrance; scaled: the label that settles.
    void present(ui::View &settling, qreal startScale, qreal endScale);
    void turnPortrait(qreal from, qreal to, bool thenAgain);

    std::shared_ptr<ui::View> m_backgroundView;
    std::shared_ptr<ui::ImageView> m_redPacketView;
    std::shared_ptr<ui::ImageView> m_portrait;
    std::shared_ptr<ui::Label> m_nickNameLabel;
    std::shared_ptr<ui::Label> m_contentLabel;
    std::shared_ptr<ui::Label> m_amountLabel;
    std::shared_ptr<ui::Label> m_tipLabel;
    std::shared_ptr<ui::Button> m_detailBtn;
    QString m_bid;
    bool m_isShow = false;
    // Counts shows, so a close that ends after a newer show leaves it up.
    quint64 m_showCount = 0;
    std::shared_ptr<LQSingleChatMessageModel> m_singleChatModel;
    RoomChatModelPtr m_roomChatModel;
    DetailHandler m_detailHandler;
};
