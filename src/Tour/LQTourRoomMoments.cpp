// The tour's moments in a playing room: the chat field in bullet mode, a
// row's cross-fade, the gift panel's last page, the combo button, the banners,
// a site-wide gift in the header's bar and on the gift displays, the
// site-wide banner at a named time, and a refused dear gift.
#include "AlertView.h"
#include "Button.h"
#include "CollectionView.h"
#include "ImageView.h"
#include "Keyboard.h"
#include "LQCacheDataShare.h"
#include "LQGiftAnimationModel.h"
#include "LQGiftCenter.h"
#include "LQGiftNormalAnimation.h"
#include "LQGiftSendBtn.h"
#include "LQGiftView.h"
#include "LQGiftViewCell.h"
#include "LQHttpHelper.h"
#include "LQLiveChatDataSourceHelper.h"
#include "LQLiveChatInputMenuView.h"
#include "LQLiveChatInputTextView.h"
#include "LQLiveChatInputView.h"
#include "LQLiveChatTableView.h"
#include "LQLiveChatTableViewCell.h"
#include "LQLiveFunctionView.h"
#include "LQLiveHeaderView.h"
#include "LQLiveHelper.h"
#include "LQLiveMainViewController.h"
#include "LQServerUrls.h"
#include "LQSocketMessageModel.h"
#include "LQTour.h"
#include "LQTourLook.h"
#include "LQTourStandin.h"
#include "LQUserInfosModel.h"
#include "LQVevOzevSlidableBroadcast.h"
#include "Label.h"
#include "LayerAnimator.h"
#include "RoomChatModel.h"
#include "Window.h"

#include <QJsonDocument>

#include <cstdio>
#include <memory>

namespace
{

// The catalogue's third page begins at this offset of the 375-point panel.
constexpr qreal kPanelPage3Offset = 750;
// The first item of the third page, and the dearest gift (beyond the tour user's diamonds).
constexpr int kPage3FirstItem = 20;
const char *const kDearGift = "20020";
// 风车, 100 coins; the anchor gains 40.
const QString kCoinGift = QStringLiteral("204");
constexpr int kMomentWaitMs = 10000;
// Room for a few tries at a scene the room's audience may spoil.
constexpr int kCrossFadeWaitMs = 30000;
constexpr int kSiteWideGiftPush = 4000;
constexpr int kArrivalCid = 10024;
constexpr int kGiftCid = 10036;

QString currentRoom()
{
    const auto &screen = LQLiveHelper::getInstance().liveVC;
    return screen ? screen->roomId : QString();
}

QString tourUid()
{
    return LQCacheDataShare::shareStore()->userDetailInfo()->uid;
}

// A member of the audience as the room's frames carry one.
QVariantMap roomMember(const QString &uid, const QString &nickname, const QString &level)
{
    return { { "uid", uid }, { "nickname", nickname }, { "level", level }, { "lev", level },
        { "face", QStringLiteral("face/%1.jpg").arg(uid) }, { "isnew", "0" }, { "sex", "1" } };
}

// "<name> 进入直播间" with the name marked, as the room announces a member.
QVariantMap arrival(const QString &uid, const QString &nickname, const QString &level)
{
    const QString content = nickname + QStringLiteral(" 进入直播间");
    return { { "code", 1 }, { "uid", uid }, { "nickname", nickname }, { "level", level },
        { "user", roomMember(uid, nickname, level) }, { "num", 3 }, { "content", content },
        { "tips",
            QVariantMap { { "msg", content },
                { "mark", QVariantList { QStringLiteral("0-%1").arg(nickname.size() - 1) } },
                { "color", QVariantList { "ffd200" } } } } };
}

// One unit of a gift from a member; each msgId is new, so no repeat is dropped.
QVariantMap giftFrame(const QVariantMap &from, const QString &gid, int num)
{
    static int serial = 0;
    return { { "fromuser", from }, { "touser", QVariantMap { { "uid", currentRoom() } } },
        { "gid", gid }, { "num", num },
        { "msgId", QStringLiteral("tour-moment-%1").arg(++serial) } };
}

LQGiftViewCell *panelCell(int item)
{
    auto *collection = LQGiftView::shareGiftView()->giftCollectionView();
    return dynamic_cast<LQGiftViewCell *>(
        collection->cellForItemAtIndexPath(ui::IndexPath::forItem(item, 0)).get());
}

// The cell shows its own picture, no longer the placeholder.
bool pictureShown(const LQGiftViewCell *cell)
{
    static const QSizeF placeholder
        = ui::Image::named(QStringLiteral("icon_gift_placehold")).size();
    return cell && !cell->giftImageView()->image().isNull()
        && cell->giftImageView()->image().size() != placeholder;
}

bool panelReady()
{
    auto *panel = LQGiftView::shareGiftView();
    return panel->superview() && panel->isShow()
        && panel->dataSource().size() >= LQGiftView::kPageSize;
}

void openGiftPanel()
{
    tourTap(tourRoomTool(LQLiveChatInputView::Gift));
}

bool comboShown()
{
    const LQGiftSendBtn *combo = LQGiftView::shareGiftView()->giftSendBtn();
    return combo && combo->isShow();
}

// The bubble on either track showing a combo at this count.
LQGiftNormalAnimation *bannerAt(const QString &num)
{
    LQGiftCenter *centre = LQGiftCenter::shareGiftCenter();
    for (LQGiftNormalAnimation *bubble : { centre->firstBubbleView(), centre->secondBubbleView() })
        if (bubble && bubble->superview() && bubble->dataModel && bubble->dataModel->num == num)
            return bubble;
    return nullptr;
}

// The site-wide push, as the message socket delivers it to the signed-in user.
void pushSiteWideGift(const QVariantMap &body)
{
    tourStandinPost(QStringLiteral("push.html"),
        { { "uid", tourUid() }, { "cid", kSiteWideGiftPush },
            { "body",
                QString::fromUtf8(
                    QJsonDocument::fromVariant(body).toJson(QJsonDocument::Compact)) } },
        nullptr, [](const QVariantMap &reply, int code) {
            std::fprintf(stderr, "tour: the stand-in played no site-wide gift (%d %s)\n", code,
                qPrintable(reply.value("msg").toString()));
        });
}

// "<name> 在 <room> 房间送出 丘比特 x1" as the service announces a dear gift:
// the name, the room and the gift marked; the most urgent priority, a new msgid.
QVariantMap siteWideGift(
    const QString &name, const QString &roomId, const QString &uid, const QString &level)
{
    static int serial = 0;
    const QString content = QStringLiteral("%1 在 %2 房间送出 丘比特 x1").arg(name, roomId);
    const qsizetype room = name.size() + 3;
    const qsizetype gift = room + roomId.size() + 6;
    const QVariantMap tips {
        { "mark",
            QVariantList { QStringLiteral("0-%1").arg(name.size() - 1),
                QStringLiteral("%1-%2").arg(room).arg(room + roomId.size() - 1),
                QStringLiteral("%1-%2").arg(gift).arg(gift + 2) } },
        { "color", QVariantList { "FFD23F", "7FD4FF", "FF7BAC" } }
    };
    return { { "content", content }, { "roomId", roomId }, { "tips", tips }, { "priority", 0 },
        { "msgid", QStringLiteral("tour-site-wide-%1").arg(++serial) },
        { "user",
            QVariantMap { { "uid", uid }, { "nickname", name }, { "level", level },
                { "face", QStringLiteral("face/%1.jpg").arg(uid) } } },
        { "info",
            QVariantMap { { "content", content }, { "gid", kDearGift }, { "roomId", roomId },
                { "tips", tips } } } };
}

// Whether a site-wide gift in another room shows over this one. A gift of the
// room's audience that plays when it comes makes the gift centre pass it
// over, so until it shows it is played again (the room's gifts dismissed
// first), once the last one has had its frames to come in.
std::function<bool()> siteWideGiftShown(
    const QString &name, const QString &uid, const QString &level)
{
    constexpr int kFramesToShow = 60;
    auto framesLeft = std::make_shared<int>(kFramesToShow);
    return [=] {
        LQGiftCenter *centre = LQGiftCenter::shareGiftCenter();
        const LQGiftAnimation *shown = centre->globalAnimation();
        if (shown && shown->superview())
            return true;
        if ((*framesLeft)-- > 0)
            return false;
        *framesLeft = kFramesToShow;
        centre->dismissGiftAnimation();
        pushSiteWideGift(siteWideGift(name, "10202", uid, level));
        return false;
    };
}

// The cross-fade of the chat's lowest row: a level-0 arrival at the bottom,
// then the next arrival that takes its row. A line of the room's audience
// that comes between spoils the scene; it is then set again, so the moment is
// waited for however the room and the machine's load interleave.
class CrossFadeScene : public std::enable_shared_from_this<CrossFadeScene>
{
public:
    // Plays an arrival in the room; then runs once the stand-in has.
    using Push = std::function<void(const QVariantMap &body, std::function<void()> then)>;
    explicit CrossFadeScene(Push push)
        : m_push(std::move(push))
    {
    }

    // Steps the scene on; true once the lowest row fades into the second arrival.
    bool pictured()
    {
        auto *functions = tourRoomOverlay();
        if (!functions || ui::Keyboard::shared().isVisible()
            || ui::Keyboard::shared().isAnimating())
            return false;
        LQLiveChatTableView &list = functions->chatTableView();
        const auto &source = list.dataSourceHelper();
        const int count = source.numberOfData();
        const RoomChatModelPtr last = count ? source.modelAtIndex(count - 1) : nullptr;
        const RoomChatModelPtr above = count > 1 ? source.modelAtIndex(count - 2) : nullptr;
        const LQLiveChatTableViewCell *row = list.lowestVisibleCell();
        const bool fading = row && row->isChanging();
        // The first arrival's row fades out, and the second has taken its place, right
        // under the line that was above the first (no line of the room came between).
        if (m_secondSent && fading && row->model() && row->model()->uid == kFirstUid && last
            && last->uid == kSecondUid && above == m_above)
            return true;
        // Nothing is judged while a frame is on its way or a row fades.
        if (m_pushing || fading)
            return false;
        const bool set = last && last->type == QString::number(RoomChatModel::kArrival)
            && last->level == "0" && last->uid == kFirstUid && list.lowestVisibleModel() == last;
        if (set && !m_secondSent) {
            m_secondSent = true;
            m_above = above;
            push(arrival(kSecondUid, QStringLiteral("糖糖"), "8"));
        } else if (m_landingFrames-- <= 0) {
            // Not set (yet, or spoiled): the first arrival again, once the last has had its time.
            m_secondSent = false;
            push(arrival(kFirstUid, QStringLiteral("小新"), "0"));
        }
        return false;
    }

private:
    static constexpr const char *kFirstUid = "90010";
    static constexpr const char *kSecondUid = "90011";
    // Frames a played arrival has to come in and be scrolled to the bottom.
    static constexpr int kLandingFrames = 60;

    void push(const QVariantMap &body)
    {
        m_pushing = true;
        m_push(body, [weak = weak_from_this()] {
            if (const auto self = weak.lock()) {
                self->m_pushing = false;
                self->m_landingFrames = kLandingFrames;
            }
        });
    }

    Push m_push;
    bool m_pushing = false;
    int m_landingFrames = 0;
    bool m_secondSent = false;
    RoomChatModelPtr m_above;
};

} // namespace

std::vector<LQTour::Step> LQTour::roomMomentSteps()
{
    auto crossFade
        = std::make_shared<CrossFadeScene>([](const QVariantMap &body, std::function<void()> then) {
              LQTour::roomPush(currentRoom(), kArrivalCid, body, std::move(then));
          });
    // The shortage: the combo has gone and the panel reopened on the dear gift.
    auto dearSent = std::make_shared<bool>(false);
    return {
        { "room-chat-bullet-field", [this] { tapView(tourRoomTool(LQLiveChatInputView::Message)); },
            [this, tapped = std::make_shared<bool>(false)] {
                auto *functions = tourRoomOverlay();
                auto &keyboard = ui::Keyboard::shared();
                if (!functions || !keyboard.isVisible() || keyboard.isAnimating())
                    return false;
                LQLiveChatInputTextView &field = functions->chatInputView().chatTextView();
                if (!*tapped) {
                    tapView(&field.bulletsBtn());
                    *tapped = true;
                }
                return field.isBullets();
            } },
        { "room-chat-crossfade-0.1s",
            [] {
                if (auto *functions = tourRoomOverlay())
                    functions->chatInputView().chatTextView().stopEditing();
            },
            [crossFade] { return crossFade->pictured(); }, kCrossFadeWaitMs, 100 },
        // Every gift of the first page its own picture, its name under it.
        { "gift-panel-names", [] { openGiftPanel(); },
            [] {
                if (!panelReady())
                    return false;
                LQGiftView::shareGiftView()->giftCollectionView()->layoutIfNeeded();
                for (int item = 0; item < LQGiftView::kPageSize; ++item)
                    if (!pictureShown(panelCell(item)))
                        return false;
                return true;
            } },
        { "gift-panel-page-3", [] {},
            [scrolled = std::make_shared<bool>(false)] {
                if (!panelReady())
                    return false;
                auto *collection = LQGiftView::shareGiftView()->giftCollectionView();
                if (!*scrolled) {
                    collection->setContentOffset(QPointF(kPanelPage3Offset, 0), false);
                    *scrolled = true;
                }
                collection->layoutIfNeeded();
                return pictureShown(panelCell(kPage3FirstItem));
            } },
        // The first gift, chosen on opening, sent once: the combo counts down.
        { "gift-combo-1.2s",
            [this] {
                auto *panel = LQGiftView::shareGiftView();
                panel->giftCollectionView()->setContentOffset(QPointF(0, 0), false);
                tapView(panel->sendBtn());
            },
            [] { return comboShown(); }, kMomentWaitMs, 1200 },
        // Once the combo has ended (and closed the panel), the dearest gift.
        { "gift-shortage-alert", [dearSent] { *dearSent = false; },
            [this, dearSent] {
                if (shownAlert())
                    return *dearSent;
                if (*dearSent || comboShown())
                    return false;
                auto *panel = LQGiftView::shareGiftView();
                if (!panel->isShow()) {
                    if (!panel->superview())
                        openGiftPanel();
                    return false;
                }
                // Touches wait for the sheet to have come up.
                if (!panelReady() || ui::LayerAnimator::shared().hasAnimations(*panel->bgView()))
                    return false;
                const auto &gifts = panel->dataSource();
                for (int item = 0; item < gifts.size(); ++item) {
                    const int index = LQGiftView::dataIndexForItem(item);
                    if (index < 0 || index >= gifts.size() || !gifts.at(index)
                        || gifts.at(index)->gid != kDearGift)
                        continue;
                    auto *collection = panel->giftCollectionView();
                    collection->setContentOffset(
                        QPointF(item / LQGiftView::kPageSize * collection->width(), 0), false);
                    collection->layoutIfNeeded();
                    if (panel->selectedIndex() != index) {
                        // Chosen first; the send button is tapped on a later turn.
                        tourTap(collection->cellForItemAtIndexPath(ui::IndexPath::forItem(item, 0))
                                    .get());
                        return false;
                    }
                    tapView(panel->sendBtn());
                    *dearSent = true;
                    break;
                }
                return false;
            },
            kMomentWaitMs },
        { "gift-banner-x1-0.35s",
            [this] {
                if (ui::AlertView *alert = shownAlert())
                    alert->dismissWithClickedButtonIndex(0);
                LQGiftView::shareGiftView()->dismissGiftViewWithAnimation(false);
                LQGiftCenter::shareGiftCenter()->dismissGiftAnimation();
                LQTour::roomPush(currentRoom(), kGiftCid,
                    giftFrame(roomMember("90002", QStringLiteral("小红"), "12"), "103", 1));
            },
            [] { return bannerAt("1") != nullptr; }, kMomentWaitMs, 350 },
        { "gift-banner-x12345",
            [] {
                LQTour::roomPush(currentRoom(), kGiftCid,
                    giftFrame(roomMember("90003", QStringLiteral("阿明"), "30"), "105", 12345));
            },
            [] {
                const LQGiftNormalAnimation *banner = bannerAt("12345");
                return banner && !banner->giftImageView()->image().isNull();
            } },
        // A coin gift from a member: the anchor's gain flashes beside the bond
        // total, with a heart; coin gifts play no banner.
        { "room-coin-gift",
            [] {
                LQGiftCenter::shareGiftCenter()->dismissGiftAnimation();
                LQTour::roomPush(currentRoom(), kGiftCid,
                    giftFrame(roomMember("90004", QStringLiteral("路人乙"), "6"), kCoinGift, 1));
            },
            [] {
                LQLiveFunctionView *overlay = tourRoomOverlay();
                const auto gift = LQCacheDataShare::shareStore()->giftModelDict().value(kCoinGift);
                if (!overlay || !gift)
                    return false;
                const ui::Button &flash = overlay->liveHeaderView().goldAddBtn();
                return !flash.isHidden()
                    && flash.title() == gift->valueForKey(QStringLiteral("giveprice")).toString();
            },
            kMomentWaitMs },
        // A site-wide gift in another room: the header's bar announces it...
        { "room-broadcast-bar",
            [] {
                LQGiftCenter::shareGiftCenter()->dismissGiftAnimation();
                pushSiteWideGift(siteWideGift(QStringLiteral("小红"), "10202", "10002", "25"));
            },
            [] {
                LQLiveFunctionView *overlay = tourRoomOverlay();
                auto *bar = overlay ? overlay->slideBroadcast() : nullptr;
                return bar && bar->isScrolling() && bar->textLb()
                    && bar->textLb()->text().startsWith(QStringLiteral("小红"));
            },
            kMomentWaitMs },
        // ...and the gift display centre shows it over the room.
        { "room-global-gift", [] {}, siteWideGiftShown(QStringLiteral("小红"), "10002", "25"),
            kMomentWaitMs },
        { "gift-global-banner-3.0s",
            [] {
                LQGiftCenter::shareGiftCenter()->dismissGiftAnimation();
                pushSiteWideGift(siteWideGift(QStringLiteral("土豪阿明"), "10202", "90003", "30"));
            },
            siteWideGiftShown(QStringLiteral("土豪阿明"), "90003", "30"), kMomentWaitMs, 3000 },
    };
}

LQTour::Step LQTour::cameraMenuStep()
{
    // The menu pops for 0.2 s; the picture shows it open.
    return { "room-camera-menu", [this] { tapView(tourRoomTool(LQLiveChatInputView::Camera)); },
        [] {
            auto *functions = tourRoomOverlay();
            return functions && functions->chatInputView().menuView();
        },
        kMomentWaitMs, 300 };
}
