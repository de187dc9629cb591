// The tour's moments in a playing room: the chat field in bullet mode, a
// row's cross-fade, the gift panel's last page, the combo button, the banners
// and the site-wide banner at named times, and a refused dear gift.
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
#include "LQLiveHelper.h"
#include "LQLiveMainViewController.h"
#include "LQNotificationObserver.h"
#include "LQServerUrls.h"
#include "LQSocketMessageModel.h"
#include "LQTour.h"
#include "LQTourLook.h"
#include "LQUserInfosModel.h"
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
constexpr int kMomentWaitMs = 10000;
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
    LQHttpHelper::postRequestBinaryWithUrl(LQServerUrls::api(QStringLiteral("standin/push.html")),
        { { "uid", tourUid() }, { "cid", kSiteWideGiftPush },
            { "body",
                QString::fromUtf8(
                    QJsonDocument::fromVariant(body).toJson(QJsonDocument::Compact)) } },
        nullptr, [](const QVariantMap &reply, int code) {
            std::fprintf(stderr, "tour: the stand-in played no site-wide gift (%d %s)\n", code,
                qPrintable(reply.value("msg").toString()));
        });
}

} // namespace

std::vector<LQTour::Step> LQTour::roomMomentSteps()
{
    // The cross-fade: a level-0 arrival at the bottom, then the next that takes its row.
    auto lineSent = std::make_shared<bool>(false);
    // The shortage: the combo has gone and the panel reopened on the dear gift.
    auto dearSent = std::make_shared<bool>(false);
    // Stands in for the room's broadcast bar, which hands a site-wide gift
    // naming another room to the gift centre.
    auto siteWide = std::make_shared<LQNotificationObserver>();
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
                LQTour::roomPush(
                    currentRoom(), kArrivalCid, arrival("90010", QStringLiteral("小新"), "0"));
            },
            [lineSent] {
                auto *functions = tourRoomOverlay();
                if (!functions || ui::Keyboard::shared().isVisible()
                    || ui::Keyboard::shared().isAnimating())
                    return false;
                LQLiveChatTableView &list = functions->chatTableView();
                if (*lineSent) {
                    const LQLiveChatTableViewCell *row = list.lowestVisibleCell();
                    return row && row->isChanging();
                }
                const auto &source = list.dataSourceHelper();
                const RoomChatModelPtr last = source.numberOfData()
                    ? source.modelAtIndex(source.numberOfData() - 1)
                    : nullptr;
                if (!last || last->type != QString::number(RoomChatModel::kArrival)
                    || last->level != "0" || list.lowestVisibleModel() != last)
                    return false;
                // An arrival: a chat line's batch reloads the list right after
                // the row's change, which cuts the fade short.
                LQTour::roomPush(
                    currentRoom(), kArrivalCid, arrival("90011", QStringLiteral("糖糖"), "8"));
                *lineSent = true;
                return false;
            },
            kMomentWaitMs, 100 },
        { "gift-panel-page-3", [] { openGiftPanel(); },
            [scrolled = std::make_shared<bool>(false)] {
                if (!panelReady())
                    return false;
                auto *collection = LQGiftView::shareGiftView()->giftCollectionView();
                if (!*scrolled) {
                    collection->setContentOffset(QPointF(kPanelPage3Offset, 0), false);
                    *scrolled = true;
                }
                collection->layoutIfNeeded();
                const LQGiftViewCell *cell = panelCell(kPage3FirstItem);
                return cell && !cell->giftImageView()->image().isNull();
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
        { "gift-global-banner-3.0s",
            [siteWide] {
                LQGiftCenter::shareGiftCenter()->dismissGiftAnimation();
                siteWide->observe(
                    QString::number(kSiteWideGiftPush), [](const LQNotification &note) {
                        if (const auto frame = note.objectAs<LQSocketMessagePtr>())
                            LQGiftCenter::shareGiftCenter()->addGlobalGiftPush(
                                frame->getJsonDict(), currentRoom());
                    });
                // "土豪阿明 在 40002 房间送出 丘比特 x1": the name, the room and the gift marked.
                pushSiteWideGift(
                    { { "info",
                          QVariantMap {
                              { "content", QStringLiteral("土豪阿明 在 40002 房间送出 丘比特 x1") },
                              { "gid", kDearGift }, { "roomId", "40002" },
                              { "tips",
                                  QVariantMap { { "mark", QVariantList { "0-3", "7-11", "18-20" } },
                                      { "color",
                                          QVariantList { "FFD23F", "7FD4FF", "FF7BAC" } } } } } },
                        { "user",
                            QVariantMap { { "uid", "90003" }, { "level", "30" },
                                { "face", "face/90003.jpg" } } } });
            },
            [siteWide] {
                if (!LQGiftCenter::shareGiftCenter()->globalAnimation())
                    return false;
                siteWide->removeAll();
                return true;
            },
            kMomentWaitMs, 3000 },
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
