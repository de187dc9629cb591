#pragma once

#include "LQGiftAnimation.h"
#include "LQGiftAnimationQueue.h"
#include "LQGiftNormalAnimation.h"
#include "ObserverList.h"

#include <QHash>
#include <QList>
#include <QRectF>
#include <QVariantMap>

#include <array>
#include <memory>

namespace ui
{
struct KeyboardNotification;
}

// The one place where the live room shows the gifts that arrive in it. Each
// event is tiered by its catalogue price: 1 to 199 plays as a combo banner on
// one of two tracks, 200 to 999 / 1000 to 2999 / 3000 and more queue as
// combos of the level 3 / 2 / 1 tiers, played one at a time as a full-screen
// animation. A dearer tier clears the cheaper displays and refuses their
// events while it holds a combo; repeats by message id and combo steps
// already shown are dropped. Site-wide broadcasts play as a global banner.
//
// The room overlay hosts it: it sets giftFrame and bgView (displays are
// inserted above bgView, in its superview) and feeds it room gift frames,
// the user's own gifts and site-wide broadcasts. Main thread only.
class LQGiftCenter : public std::enable_shared_from_this<LQGiftCenter>
{
public:
    using Event = LQGiftAnimationModel::Ptr;
    using Combo = LQGiftAnimationQueue::Ptr;

    enum Tier { None = 0, Level1 = 1, Level2 = 2, Level3 = 3, Normal = 4 };
    static constexpr qreal kBannerWidth = 240;
    static constexpr qreal kBannerHeight = 57;
    static constexpr qreal kBannerGap = 10;
    static constexpr qreal kKeyboardSec = 0.35;
    static constexpr qreal kKeyboardClearance = 70;

    static LQGiftCenter *shareGiftCenter();
    // Drops the centre with every display (tests, and the end of the run).
    static void resetShareGiftCenter();
    ~LQGiftCenter();

    // --- the room overlay's feeds ---------------------------------------
    // The body of a room gift frame ("fromuser", "touser", "gid", "num",
    // "msgId"): shown when it goes to the anchor and its gift costs diamonds.
    bool addGiftFrame(const QVariantMap &body, const QString &anchorUid);
    // The user's own gift as "notificationSendGiftByMyself" tells it
    // ({"gid", "count"}), to the anchor; shown when its gift costs diamonds.
    bool addOwnGift(const QVariantMap &sent, const QString &toUID, const QString &toNickname,
        const QString &toFace);
    // A site-wide broadcast; ignored when its "info"."roomId" is the current room.
    bool addGlobalGiftPush(const QVariantMap &dict, const QString &currentRoomId);

    void addGiftAnimationWithModel(const Event &event, const QRectF &frame = {});
    void addGlobalGiftAnimationWithDict(const QVariantMap &dict);
    void dismissGiftAnimation() { dismissGiftAnimationBelowLevel(Level1); }
    // 1: everything; 2: levels 2 and 3, banners, global; 3: level 3, banners,
    // global; 4 to 6: banners and global; anything else nothing.
    void dismissGiftAnimationBelowLevel(int level);

    // The full-screen show of a gift id (LQGiftAnimation::Type), 0 for none.
    static int animationTypeForGid(const QString &gid);
    // The tier of a catalogue price.
    static Tier tierForPrice(qint64 price);

    QRectF giftFrame() const { return m_giftFrame; }
    void setGiftFrame(const QRectF &frame) { m_giftFrame = frame; }
    std::shared_ptr<ui::View> bgView() const { return m_bgView.lock(); }
    void setBgView(const std::shared_ptr<ui::View> &view) { m_bgView = view; }
    QHash<QString, Event> &giftModelDict() { return m_giftModelDict; }

    const QList<Event> &firstNormalQueue() const { return m_tracks[0].queue; }
    const QList<Event> &secondNormalQueue() const { return m_tracks[1].queue; }
    // level 1, 2 or 3.
    const QList<Combo> &levelQueue(int level) const { return m_levels[level - 1]; }
    const QList<QVariantMap> &globalAniQueue() const { return m_globalAniQueue; }
    LQGiftNormalAnimation *firstBubbleView() const { return m_tracks[0].bubble.get(); }
    LQGiftNormalAnimation *secondBubbleView() const { return m_tracks[1].bubble.get(); }
    LQGiftAnimation *animation() const { return m_animation.get(); }
    LQGiftAnimation *globalAnimation() const { return m_globalAnimation.get(); }
    qreal animationMovementOnKeyboardShow() const { return m_movement; }

    // The steps, each also callable on its own.
    void addNormalGiftAnimationWithModel(const Event &event);
    void addLevelGiftAnimationWithModel(int level, const Event &event);
    void showGiftBubble(int track);
    void showLevelAnimation(int level);
    void showGlobalAnimation();
    void recieveKeyboardWillShowNotification(const ui::KeyboardNotification &note);
    void recieveKeyboardWillHideNotification(const ui::KeyboardNotification &note);

    // Where the banner of a track (0 or 1) stands.
    static QRectF bubbleFrame(int track);

private:
    struct Track {
        QList<Event> queue;
        LQGiftNormalAnimation::Ptr bubble;
    };

    LQGiftCenter();
    void observeKeyboard();
    bool anyLevelCombo() const;
    // Enters the id into the set; false for a repeat. An event without an id
    // is shown without de-duplication and never enters the set.
    bool remember(const Event &event);
    void forget(const Event &event);
    void insertDisplay(const std::shared_ptr<ui::View> &view);
    void clearLevel(int level);
    void clearTracks();
    void clearGlobal();
    void removeAnimation();
    void animationWillEnd(int level, const Combo &combo);
    void animationDidEnd(int level, const Combo &combo);

    QHash<QString, Event> m_giftModelDict;
    std::array<Track, 2> m_tracks;
    std::array<QList<Combo>, 3> m_levels;
    QList<QVariantMap> m_globalAniQueue;
    QRectF m_giftFrame;
    std::weak_ptr<ui::View> m_bgView;
    LQGiftAnimation::Ptr m_animation;
    LQGiftAnimation::Ptr m_globalAnimation;
    qreal m_movement = 0;
    // What the keyboard lift actually moved the animation by, to undo it.
    qreal m_appliedLift = 0;
    ui::Subscription m_keyboard;
};
