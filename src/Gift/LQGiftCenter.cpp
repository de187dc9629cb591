/*
 * Sorts gift events by catalogue price into two banner tracks or the level tiers, and plays
 * site-wide pushes as a global banner. The feeds filter, the add methods queue, and the show
 * methods start a display whose blocks call back when it ends. A message id is held while its
 * event is queued, so a repeat is refused meanwhile. While a level combo is queued, banner events
 * and global pushes are turned away, and an accepted level event clears the cheaper displays. The
 * keyboard handlers lift the level animation and put it back.
 */
#include "LQGiftCenter.h"

#include "Conversions.h"
#include "Keyboard.h"
#include "LQCacheDataShare.h"
#include "LQGiftDataModel.h"
#include "Log.h"
#include "Screen.h"
#include "ViewAnimation.h"

#include <QCoreApplication>

namespace
{

constexpr qreal kBannerTopRatio = 0.2;
constexpr qreal kShowHeightRatio = 0.4;
const QString kDiamondCurrency = QStringLiteral("3");

// Returns the holder by reference, so the same static pointer can be filled on first use and
// emptied on reset.
std::shared_ptr<LQGiftCenter> &instance()
{
    static std::shared_ptr<LQGiftCenter> centre;
    return centre;
}

// On a screen 1000 high the frame starts at y 200 and is 400 high, across the full width.
QRectF defaultShowFrame()
{
    const QRectF screen = ui::Screen::main().bounds();
    return QRectF(
        0, kBannerTopRatio * screen.height(), screen.width(), kShowHeightRatio * screen.height());
}

// Null for a gid the catalogue lacks, so callers test the result.
std::shared_ptr<LQGiftDataModel> catalogueEntry(const QString &gid)
{
    return LQCacheDataShare::shareStore()->giftModelArrayIndex().find<LQGiftDataModel>(gid);
}

bool costsDiamonds(const QString &gid)
{
    const auto gift = catalogueEntry(gid);
    return gift && gift->currency == kDiamondCurrency;
}

// The count pop's scales by the banner gift's price band.
void setBubbleScales(LQGiftNormalAnimation &bubble, double price)
{
    // A price outside the bands, such as 200, leaves the scales the bubble was created with.
    if (price >= 1 && price <= 5) {
        bubble.biggestScale = 1.3;
        bubble.normalScale = 1.0;
    } else if (price >= 6 && price <= 49) {
        bubble.biggestScale = 1.6;
        bubble.normalScale = 1.3;
    } else if (price >= 50 && price <= 199) {
        bubble.biggestScale = 1.9;
        bubble.normalScale = 1.6;
    }
}

} // namespace

LQGiftCenter *LQGiftCenter::shareGiftCenter()
{
    auto &centre = instance();
    if (!centre) {
        centre.reset(new LQGiftCenter);
        // Cannot move into the constructor: weak_from_this() is empty until the shared pointer
        // owns the object, and the observer would then ignore every notification.
        centre->observeKeyboard();
        // Displays are views: they go before the application does.
        if (QCoreApplication::instance())
            qAddPostRoutine(&LQGiftCenter::resetShareGiftCenter);
    }
    return centre.get();
}

// Accepts an absent centre, so the post routine may still run after an explicit reset.
void LQGiftCenter::resetShareGiftCenter()
{
    auto &centre = instance();
    if (centre)
        centre->dismissGiftAnimation();
    centre.reset();
}

LQGiftCenter::LQGiftCenter() = default;
LQGiftCenter::~LQGiftCenter() = default;

void LQGiftCenter::observeKeyboard()
{
    std::weak_ptr<LQGiftCenter> weak = weak_from_this();
    m_keyboard = ui::Keyboard::shared().observe([weak](const ui::KeyboardNotification &note) {
        auto centre = weak.lock();
        if (!centre)
            return;
        if (note.name == ui::KeyboardNotification::Name::WillShow)
            centre->recieveKeyboardWillShowNotification(note);
        else if (note.name == ui::KeyboardNotification::Name::WillHide)
            centre->recieveKeyboardWillHideNotification(note);
    });
}

// --- feeds -----------------------------------------------------------------

bool LQGiftCenter::addGiftFrame(const QVariantMap &body, const QString &anchorUid)
{
    const Event event = LQGiftAnimationModel::initWithDataDict(body);
    // True means the event was handed on, not that it will be shown; tiering or the repeat check
    // may still drop it.
    if (event->toUID != anchorUid || !costsDiamonds(event->gid))
        return false;
    addGiftAnimationWithModel(event);
    return true;
}

bool LQGiftCenter::addOwnGift(
    const QVariantMap &sent, const QString &toUID, const QString &toNickname, const QString &toFace)
{
    const QString gid = Conversions::stringWithObject(sent.value("gid"));
    const qint64 count
        = LQGiftDataModel::integerValue(Conversions::stringWithObject(sent.value("count")));
    if (gid.isEmpty() || count <= 0 || !costsDiamonds(gid))
        return false;
    const Event event = LQGiftAnimationModel::initWithtoUID(toUID, toNickname, toFace, gid);
    // The factory sets the count to "1"; the number actually sent replaces it before queueing, so
    // a combo's maximum starts from the right value.
    event->num = QString::number(count);
    addGiftAnimationWithModel(event);
    return true;
}

bool LQGiftCenter::addGlobalGiftPush(const QVariantMap &dict, const QString &currentRoomId)
{
    const QString roomId
        = Conversions::stringWithObject(dict.value("info").toMap().value("roomId"));
    // With no current room the comparison is skipped and the push is taken whatever its room.
    if (!currentRoomId.isEmpty() && roomId == currentRoomId)
        return false;
    addGlobalGiftAnimationWithDict(dict);
    return true;
}

// --- tiering ---------------------------------------------------------------

LQGiftCenter::Tier LQGiftCenter::tierForPrice(qint64 price)
{
    if (price <= 0)
        return None;
    if (price < 200)
        return Normal;
    if (price < 1000)
        return Level3;
    if (price < 3000)
        return Level2;
    return Level1;
}

// 0 stands for no animation; showLevelAnimation then gets a null animation and offers the event to
// the banner tracks.
int LQGiftCenter::animationTypeForGid(const QString &gid)
{
    if (gid.isNull()) {
        LQLog(QStringLiteral("创建动画失败，gid 错误"));
        return 0;
    }
    switch (LQGiftDataModel::integerValue(gid)) {
    case 20019:
        return LQGiftAnimation::Ring;
    case 20018:
        return LQGiftAnimation::HighHeel;
    case 20020:
        return LQGiftAnimation::Cupid;
    case 20008:
        return LQGiftAnimation::Lobster;
    case 20009:
        return LQGiftAnimation::RoastPig;
    case 20010:
        return LQGiftAnimation::Wine;
    default:
        LQLog(QStringLiteral("创建动画失败，找不到 gid 对应的动画"));
        return 0;
    }
}

void LQGiftCenter::addGiftAnimationWithModel(const Event &event, const QRectF &frame)
{
    if (LQBaseModel::isNullWithModel(event))
        return;
    // A null rectangle, with width and height both 0, keeps the frame from an earlier call. A new
    // one applies to the next animation created, not to the one playing.
    if (!frame.isNull())
        m_giftFrame = frame;
    const auto gift = catalogueEntry(event->gid);
    if (!gift) {
        LQLog(QStringLiteral("找不到对应的礼物 model"));
        return;
    }
    const Tier tier = tierForPrice(gift->priceValue());
    if (tier == Normal)
        addNormalGiftAnimationWithModel(event);
    else if (tier != None)
        addLevelGiftAnimationWithModel(tier, event);
}

bool LQGiftCenter::anyLevelCombo() const
{
    return std::any_of(
        m_levels.begin(), m_levels.end(), [](const QList<Combo> &tier) { return !tier.isEmpty(); });
}

// Returns false for a message id still held. Events without an id are accepted each time, as there
// is nothing to compare them by.
bool LQGiftCenter::remember(const Event &event)
{
    if (event->msgId.isEmpty())
        return true;
    if (m_giftModelDict.contains(event->msgId))
        return false;
    m_giftModelDict.insert(event->msgId, event);
    return true;
}

// Must follow an event out of its queue; an id left behind would refuse a later event carrying it.
void LQGiftCenter::forget(const Event &event)
{
    if (event && !event->msgId.isEmpty())
        m_giftModelDict.remove(event->msgId);
}

void LQGiftCenter::insertDisplay(const std::shared_ptr<ui::View> &view)
{
    const auto bg = m_bgView.lock();
    if (bg && bg->superview())
        bg->superview()->insertSubviewAbove(view, bg.get());
}

// --- the banner tracks -------------------------------------------------------

QRectF LQGiftCenter::bubbleFrame(int track)
{
    const qreal top = kBannerTopRatio * ui::Screen::main().bounds().height();
    // Track 0 starts at a fifth of the screen height; track 1 sits one banner height plus the gap
    // lower.
    return QRectF(0, top + track * (kBannerHeight + kBannerGap), kBannerWidth, kBannerHeight);
}

void LQGiftCenter::addNormalGiftAnimationWithModel(const Event &event)
{
    if (anyLevelCombo() || !event)
        return;
    // Only the newest event of each track decides whether a combo continues there; older ones are
    // not searched.
    const Event a = m_tracks[0].queue.isEmpty() ? nullptr : m_tracks[0].queue.last();
    const Event b = m_tracks[1].queue.isEmpty() ? nullptr : m_tracks[1].queue.last();
    int chosen = 0;
    // A continuing combo stays on its track, ahead of any free one, so its count rises in one
    // place. Otherwise an empty track is taken, then the shorter queue, with track 0 winning a
    // tie: sizes 3 and 2 choose track 1, 2 and 2 choose track 0.
    if (LQGiftAnimationModel::isSameCombo(a, event))
        chosen = 0;
    else if (LQGiftAnimationModel::isSameCombo(b, event))
        chosen = 1;
    else if (m_tracks[0].queue.isEmpty())
        chosen = 0;
    else if (m_tracks[1].queue.isEmpty())
        chosen = 1;
    else
        chosen = m_tracks[0].queue.size() > m_tracks[1].queue.size() ? 1 : 0;

    Track &track = m_tracks[chosen];
    const Event last = track.queue.isEmpty() ? nullptr : track.queue.last();
    // Catches a repeated count even when the message id differs, or is empty and so passes
    // remember().
    if (LQGiftAnimationModel::isSameCombo(last, event) && last->numValue() == event->numValue())
        return;
    if (!remember(event))
        return;
    track.queue.append(event);
    showGiftBubble(chosen);
}

void LQGiftCenter::showGiftBubble(int index)
{
    Track &track = m_tracks[index];
    if (track.queue.isEmpty())
        return;
    if (track.queue.size() == 1 && track.bubble && track.bubble->dataModel)
        return;
    // A banner still appearing is not replaced. Its state 0 report calls this method again and
    // picks up what was queued meanwhile.
    if (track.bubble && track.bubble->isAppearing())
        return;

    const Event shown = track.bubble ? track.bubble->dataModel : nullptr;
    forget(shown);
    Event next = track.queue.first();
    const auto user = LQCacheDataShare::shareStore()->userDetailInfo();
    if (!user->uid.isEmpty() && next->fromUID == user->uid)
        next->fromLevel = user->level;
    // Stale or repeated counts of the combo on display are skipped.
    while (next && LQGiftAnimationModel::isSameCombo(next, shown)
        && next->numValue() <= shown->numValue()) {
        // The event on display is normally still at the head and leaves here too: with 5 shown and
        // 5, 6 queued, 5 is dropped and 6 is shown next.
        track.queue.removeFirst();
        forget(next);
        next = track.queue.isEmpty() ? nullptr : track.queue.first();
    }
    if (!next)
        return;

    if (track.bubble)
        track.bubble->removeViewWithAnimated(false);
    auto bubble = std::make_shared<LQGiftNormalAnimation>(bubbleFrame(index));
    track.bubble = bubble;
    insertDisplay(bubble);
    std::weak_ptr<LQGiftCenter> weak = weak_from_this();
    // The block is stored in the bubble, so capturing a shared pointer to it would make a cycle
    // and the bubble would never be freed.
    LQGiftNormalAnimation *raw = bubble.get();
    bubble->ViewAppearBlock = [weak, index, raw](int state) {
        auto centre = weak.lock();
        if (!centre)
            return;
        if (state == 0) {
            centre->showGiftBubble(index);
        } else if (state == 1) {
            // Called by the banner itself, which is alive while it reports.
            const Event event = raw->dataModel;
            centre->forget(event);
            centre->m_tracks[index].queue.removeAll(event);
        }
    };
    bubble->dataModel = next;
    if (const auto gift = catalogueEntry(next->gid))
        setBubbleScales(*bubble, gift->priceDecimal());
    bubble->showView();
}

// --- the level tiers ---------------------------------------------------------

void LQGiftCenter::addLevelGiftAnimationWithModel(int level, const Event &event)
{
    if (!event || level < Level1 || level > Level3)
        return;
    // A lower level number is the dearer tier. Anything queued there refuses this event outright;
    // it is not kept for later.
    for (int dearer = Level1; dearer < level; ++dearer)
        if (!m_levels[dearer - 1].isEmpty())
            return;
    if (!remember(event))
        return;
    // Clearing the cheaper tiers here, after the refusal above, means that at most one tier holds
    // combos at a time. That lets all tiers share the single m_animation.
    dismissGiftAnimationBelowLevel(level + 1);

    QList<Combo> &tier = m_levels[level - 1];
    Combo joined;
    // A count of 1 opens a new combo even when the keys match a queued one. Higher counts join the
    // newest match, found by searching from the back.
    if (event->numValue() != 1) {
        for (auto it = tier.crbegin(); it != tier.crend(); ++it)
            if ((*it)->isEqualToModel(event)) {
                joined = *it;
                break;
            }
    }
    if (joined) {
        joined->addObject(event);
        // The first combo is the one being played, so its count on screen rises at once; a combo
        // further back only grows its queue.
        if (joined == tier.first() && m_animation)
            m_animation->updateNumberLableWithModel(event, true);
    } else {
        tier.append(LQGiftAnimationQueue::initWithModel(event));
    }
    showLevelAnimation(level);
}

// Starts the oldest event of the tier's first combo unless an animation is running. An existing
// idle animation is reused, with the blocks set for its combo.
void LQGiftCenter::showLevelAnimation(int level)
{
    QList<Combo> &tier = m_levels[level - 1];
    if (tier.isEmpty() || (m_animation && m_animation->isAnimating()))
        return;
    // A copy of the shared pointer, so the combo outlives its removal from the tier below.
    const Combo combo = tier.first();
    const Event event = combo->firstModel();

    if (!m_animation) {
        const QRectF frame = m_giftFrame.isEmpty() ? defaultShowFrame() : m_giftFrame;
        m_animation
            = LQGiftAnimation::animationWithType(animationTypeForGid(event->gid), frame, event);
        if (!m_animation) {
            LQLog(QStringLiteral("创建礼物动画失败，动画添加到普通礼物中"));
            // The id is released before the event is offered to the banner tracks, or remember()
            // would refuse it as a repeat. The tracks take it only if no level combo is left.
            forget(event);
            combo->removeObject(event);
            if (combo->dataCount() == 0)
                tier.removeAll(combo);
            addNormalGiftAnimationWithModel(event);
            // The combos waiting in the tier start now rather than with the
            // tier's next event, which may never come.
            showLevelAnimation(level);
            return;
        }
        std::weak_ptr<LQGiftCenter> weak = weak_from_this();
        std::weak_ptr<LQGiftAnimation> reporter = m_animation;
        // A report from an animation the centre no longer holds (taken away
        // by a clear while it was closing) must not touch the next one.
        m_animation->willEndAnimation = [weak, reporter, level, combo] {
            auto centre = weak.lock();
            if (centre && centre->m_animation && centre->m_animation == reporter.lock())
                centre->animationWillEnd(level, combo);
        };
        m_animation->didEndAnimation = [weak, reporter, level, combo] {
            auto centre = weak.lock();
            if (centre && centre->m_animation && centre->m_animation == reporter.lock())
                centre->animationDidEnd(level, combo);
        };
        insertDisplay(m_animation);
    }
    // Shows the combo's highest count, so the number never steps back: with 1, 2 and 3 queued, the
    // first event starts at 3, and so do the following two.
    event->num = QString::number(combo->maxNum());
    m_animation->setupAnimationModel(event);
    m_animation->startGiftAnimation();
}

void LQGiftCenter::animationWillEnd(int level, const Combo &combo)
{
    const QList<Combo> &tier = m_levels[level - 1];
    // The event now ending is still counted, so 1 means nothing follows. With more to come the
    // sender strip stays up for the next event.
    if (tier.isEmpty() || combo->dataCount() <= 1)
        m_animation->dismissGiftMessageViewWithAnimation(true);
}

void LQGiftCenter::animationDidEnd(int level, const Combo &combo)
{
    QList<Combo> &tier = m_levels[level - 1];
    const Event played = m_animation->animationModel();
    combo->removeObject(played);
    forget(played);
    if (combo->dataCount() == 0)
        tier.removeAll(combo);
    // The animation is kept while its combo has events. For another combo it must go, because its
    // blocks captured the finished one.
    if (tier.isEmpty() || combo->dataCount() == 0)
        removeAnimation();
    showLevelAnimation(level);
}

void LQGiftCenter::removeAnimation()
{
    if (!m_animation)
        return;
    // The member is emptied before the removal, so an end reported during it fails the blocks'
    // check and cannot advance the queue.
    const LQGiftAnimation::Ptr animation = std::exchange(m_animation, nullptr);
    animation->removeGiftAnimation();
    // The next animation starts from the gift frame, not lifted.
    m_appliedLift = 0;
}

// --- the global banner ---------------------------------------------------------

void LQGiftCenter::addGlobalGiftAnimationWithDict(const QVariantMap &dict)
{
    if (anyLevelCombo() || dict.isEmpty())
        return;
    m_globalAniQueue.append(dict);
    showGlobalAnimation();
}

// A new push does not wait: the banner on show is taken down with its push, and the first
// remaining one starts.
void LQGiftCenter::showGlobalAnimation()
{
    if (m_globalAniQueue.isEmpty())
        return;
    if (m_globalAnimation) {
        // The push is read from the banner before the banner is let go. Equal pushes are separate
        // entries, and only one is dropped.
        m_globalAniQueue.removeOne(m_globalAnimation->globalAnimationDict());
        std::exchange(m_globalAnimation, nullptr)->removeGiftAnimation();
    }
    if (m_globalAniQueue.isEmpty())
        return;
    const QVariantMap dict = m_globalAniQueue.first();
    LQGiftAnimation::Ptr banner
        = LQGiftAnimation::animationWithType(LQGiftAnimation::Global, defaultShowFrame());
    if (!banner) {
        m_globalAniQueue.removeFirst();
        return;
    }
    m_globalAnimation = banner;
    std::weak_ptr<LQGiftCenter> weak = weak_from_this();
    std::weak_ptr<LQGiftAnimation> reporter = banner;
    banner->didEndAnimation = [weak, reporter] {
        auto centre = weak.lock();
        auto shown = reporter.lock();
        // Ignores a late report from a banner that has been replaced or cleared, which would
        // otherwise take down its successor.
        if (!centre || !shown || centre->m_globalAnimation != shown)
            return;
        centre->m_globalAniQueue.removeOne(shown->globalAnimationDict());
        if (centre->m_globalAniQueue.isEmpty())
            std::exchange(centre->m_globalAnimation, nullptr)->removeGiftAnimation();
    };
    if (!banner->superview())
        insertDisplay(banner);
    banner->setupAnimationDict(dict);
    banner->startGiftAnimation();
}

// --- clearing ------------------------------------------------------------------

void LQGiftCenter::dismissGiftAnimationBelowLevel(int level)
{
    // The limit lies beyond Level3 on purpose of the call for that tier: the loop then has nothing
    // to clear, but the tracks and the global banner still go.
    if (level < Level1 || level > 6)
        return;
    for (int tier = level; tier <= Level3; ++tier)
        clearLevel(tier);
    clearTracks();
    clearGlobal();
}

void LQGiftCenter::clearLevel(int level)
{
    QList<Combo> &tier = m_levels[level - 1];
    // The animation is shared by the tiers, so an empty one must return before removing it.
    // Otherwise a Level2 event would stop the Level2 animation while clearing Level3.
    if (tier.isEmpty())
        return;
    removeAnimation();
    for (const Combo &combo : std::as_const(tier))
        for (const Event &event : combo->queue())
            forget(event);
    tier.clear();
}

void LQGiftCenter::clearTracks()
{
    for (Track &track : m_tracks) {
        for (const Event &event : std::as_const(track.queue))
            forget(event);
        // Emptied before the banner is removed, so a report made during the removal finds nothing
        // left to show.
        track.queue.clear();
        if (track.bubble)
            std::exchange(track.bubble, nullptr)->removeViewWithAnimated(false);
    }
}

void LQGiftCenter::clearGlobal()
{
    // A playing banner's push stays queued until its end report, so an empty queue means there is
    // no banner to take down.
    if (m_globalAniQueue.isEmpty())
        return;
    if (m_globalAnimation)
        std::exchange(m_globalAnimation, nullptr)->removeGiftAnimation();
    m_globalAniQueue.clear();
}

// --- the keyboard --------------------------------------------------------------

void LQGiftCenter::recieveKeyboardWillShowNotification(const ui::KeyboardNotification &note)
{
    if (!m_animation)
        return;
    // The keyboard height less the room under the animation, plus the clearance. With a 300
    // keyboard, an 800 screen and a 600 animation this is 300 - 200 = 100 plus the clearance; a
    // negative result needs no lift.
    m_movement = note.beginFrame.height()
        - (ui::Screen::main().bounds().height() - m_animation->height()) + kKeyboardClearance;
    if (m_movement < 0)
        return;
    // Added up, because several show notifications can come before one hide: two lifts of 100 are
    // undone by a single 200.
    m_appliedLift += m_movement;
    // The block holds the animation itself, so it stays alive if the centre drops it before the
    // move has run.
    const LQGiftAnimation::Ptr animation = m_animation;
    const qreal lift = m_movement;
    ui::ViewAnimation::animate(
        kKeyboardSec, [animation, lift] { animation->setY(animation->y() - lift); });
}

void LQGiftCenter::recieveKeyboardWillHideNotification(const ui::KeyboardNotification &)
{
    if (!m_animation)
        return;
    m_movement = 0;
    // Back by what the lift moved, not to y 0: the room's gift frame is not
    // always at the top.
    const qreal lift = std::exchange(m_appliedLift, 0);
    const LQGiftAnimation::Ptr animation = m_animation;
    ui::ViewAnimation::animate(
        kKeyboardSec, [animation, lift] { animation->setY(animation->y() + lift); });
}
