/*
 * Runs the personal space's page, for the signed-in user or another. viewDidLoad settles whose
 * page it is, builds the pieces in a scroll view and asks for the record; the answer goes through
 * setZoneModel to updateView, which fills and stacks the pieces from m_zoneModel. The pieces
 * report taps by tag or row, and the handlers turn them into pushes, popups, sheets or requests.
 * Callbacks that touch the screen carry a token of m_guard and test it first. The uid has to be
 * set before the view loads.
 */
#include "LQZoneViewController.h"

#include "LQActionSheetView.h"
#include "LQAlertView.h"
#include "LQCacheDataShare.h"
#include "LQCharmRichView.h"
#include "LQDialogView.h"
#include "LQFollowViewController.h"
#include "LQGiftsBoxView.h"
#include "LQGuardListView.h"
#include "LQImageBrowserViewController.h"
#include "LQImageCompress.h"
#include "LQLoadingView.h"
#include "LQModelField.h"
#include "LQMyRankViewController.h"
#include "LQNotificationCenter.h"
#include "LQProfileController.h"
#include "LQRoomInfoManager.h"
#include "LQRouter.h"
#include "LQSelectImageView.h"
#include "LQWalletRoutes.h"
#include "LQZoneBottomView.h"
#include "LQZoneCacheOperate.h"
#include "LQZoneDetailView.h"
#include "LQZoneGiftsView.h"
#include "LQZoneHttpRequest.h"
#include "LQZoneNavigationView.h"
#include "LQZonePhotosView.h"
#include "LQZoneStyle.h"
#include "Log.h"
#include "NavigationController.h"
#include "Screen.h"
#include "ScrollView.h"
#include "UserText.h"
#include "ViewAnimation.h"

namespace
{
const QString kZoneRefresh = QStringLiteral("ZoneInfoRefresh");
} // namespace

LQZoneViewController::LQZoneViewController() = default;

LQZoneViewController::~LQZoneViewController()
{
    // Ends the tokens first, so that a late answer or sheet finds them false and leaves the dead
    // screen alone.
    m_guard.end();
    // The scroll view was given this screen as a plain pointer. It is null here when the view
    // never loaded.
    if (m_scrollView)
        m_scrollView->setDelegate(nullptr);
}

void LQZoneViewController::viewDidLoad()
{
    LQMainViewController::viewDidLoad();
    // An empty uid stands for the signed-in user. The page kind is worked out after this and
    // before setupPieces, which needs it to decide on the bottom bar.
    if (m_uid.isEmpty())
        m_uid = LQCacheDataShare::shareStore()->signedInUid();
    m_isMyzone = m_uid == LQCacheDataShare::shareStore()->signedInUid();
    setupPieces();
    // Asked for once the pieces exist, because an answer ends in updateView, which lays them out.
    updateDataSourceWithType(3);
    observeNotification(
        kZoneRefresh, [this](const LQNotification &) { updateDataSourceWithType(3); });
    if (ui::NavigationController *nav = navigationController())
        nav->setNavigationBarHidden(true, false);
}

void LQZoneViewController::setupPieces()
{
    view()->setBackgroundColor(QColor(0xF2, 0xF2, 0xF2));
    m_scrollView = std::make_shared<ui::ScrollView>(ui::Screen::main().bounds());
    m_scrollView->setAlwaysBounceVertical(true);
    m_scrollView->setShowsVerticalScrollIndicator(false);
    m_scrollView->setDelegate(this);
    view()->addSubview(m_scrollView);
    m_detailView = std::make_shared<LQZoneDetailView>();
    m_charmRichView = std::make_shared<LQCharmRichView>();
    m_photosView = std::make_shared<LQZonePhotosView>();
    m_giftsView = std::make_shared<LQZoneGiftsView>();
    for (const ui::View::Ptr &piece : std::initializer_list<ui::View::Ptr> {
             m_detailView, m_charmRichView, m_photosView, m_giftsView })
        m_scrollView->addSubview(piece);
    // Added after the scroll view, so the bars lie above the content and do not scroll with it.
    m_navigationView = std::make_shared<LQZoneNavigationView>();
    view()->addSubview(m_navigationView);
    // On the own page m_bottomView stays null, and the code below and in updateView tests for
    // that.
    if (!m_isMyzone) {
        m_bottomView = std::make_shared<LQZoneBottomView>();
        view()->addSubview(m_bottomView);
    }
    // The pieces hold the screen weakly: their callbacks go with the guard.
    const auto alive = m_guard.token();
    m_navigationView->clickBlock = [this, alive](int tag) {
        if (alive)
            onNavigationAction(tag);
    };
    m_detailView->clickBlock = [this, alive](int tag) {
        if (alive)
            onDetailViewButtonAction(tag);
    };
    m_charmRichView->clickBlock = [this, alive](int tag) {
        if (alive)
            onCharmRichAction(tag);
    };
    m_photosView->clickBlock = [this, alive](int type, int row) {
        if (alive)
            onPhotosActionWithClickType(type, row);
    };
    m_giftsView->clickBlock = [this, alive] {
        if (alive)
            openGiftBox();
    };
    if (m_bottomView) {
        m_bottomView->clickBlock = [this, alive](int tag) {
            if (alive)
                onBottomViewActionWithTag(tag);
        };
    }
}

void LQZoneViewController::viewWillAppear(bool animated)
{
    LQMainViewController::viewWillAppear(animated);
    // Repeated at each appearance, so a bar shown by another screen in the meantime is hidden
    // again.
    if (ui::NavigationController *nav = navigationController())
        nav->setNavigationBarHidden(true, false);
    // Fetched at each appearance, so changes made on a screen pushed from here show on return.
    updateDataSourceWithType(1);
    loadGiftsPreview();
}

void LQZoneViewController::loadGiftsPreview()
{
    const auto alive = m_guard.token();
    // A failure leaves the bar as it was: the box itself says what went wrong.
    LQZoneHttpRequest::getZoneGiftBoxListWithUid(
        m_uid,
        [this, alive](const QList<std::shared_ptr<LQZoneGiftModel>> &gifts, int) {
            if (alive && m_giftsView)
                m_giftsView->setGifts(gifts);
        },
        [](const QString &, int) {});
}

void LQZoneViewController::viewDidAppear(bool animated)
{
    // Without m_isFromMain the base class's step is left out and the drawer gesture is switched
    // off instead. viewDidDisappear skips its base call on the same condition, so the two stay
    // paired.
    if (m_isFromMain)
        LQMainViewController::viewDidAppear(animated);
    else
        setDrawerOpenGesture(false);
}

void LQZoneViewController::viewDidDisappear(bool animated)
{
    if (m_isFromMain)
        LQMainViewController::viewDidDisappear(animated);
}

void LQZoneViewController::viewDidLayoutSubviews()
{
    LQMainViewController::viewDidLayoutSubviews();
    // Layout passes come with an unchanged record too, which is why the top bar and the photo wall
    // compare before they do any work.
    updateView();
}

void LQZoneViewController::updateDataSourceWithType(quint32 type)
{
    const auto alive = m_guard.token();
    auto success = [this, alive](const std::shared_ptr<LQZoneInfosModel> &zone) {
        if (alive)
            setZoneModel(zone);
    };
    // The type is handed on untouched. An empty uid takes the own page's request as well, which
    // needs no uid.
    if (!m_isMyzone && !m_uid.isEmpty())
        LQZoneCacheOperate::getOtherZoneInfosWithType(type, m_uid, success, toastAnswer());
    else
        LQZoneCacheOperate::getMyZoneInfosWithType(type, success, toastAnswer());
}

void LQZoneViewController::setZoneModel(const std::shared_ptr<LQZoneInfosModel> &zone)
{
    // Replaces the pointer and leaves the old record alone, so a callback that kept the old one
    // can go on using it.
    m_zoneModel = zone;
    updateView();
}

void LQZoneViewController::updateView()
{
    // Nothing can be laid out until setupPieces has run.
    if (!m_scrollView)
        return;
    // Stacks the pieces from the top, each placed from the frame of the one above. At a width of
    // 375 the header ends at 440, the charm piece covers 450 to 570, the photos 580 to 715 and the
    // gifts 725 to 785.
    const QSizeF screen = ui::Screen::main().bounds().size();
    const qreal w = screen.width();
    m_scrollView->setFrame(QRectF(QPointF(), screen));
    m_navigationView->setFrame(QRectF(0, 0, w, LQZoneStyle::kTopBarHeight));
    m_navigationView->setIsMyzone(m_isMyzone);
    m_navigationView->backButton()->setHidden(m_isFromMain);
    m_detailView->setFrame(QRectF(0, 0, w, w + LQZoneStyle::kHeaderExtraHeight));
    m_detailView->updateViewWithModel(m_zoneModel, m_isMyzone);
    // A piece without height (another user's empty photo wall) takes no gap either.
    const auto below = [](const ui::View &view) {
        return view.frame().height() > 0 ? view.frame().bottom() + LQZoneStyle::kPieceGap
                                         : view.frame().top();
    };
    m_charmRichView->setFrame(QRectF(0, below(*m_detailView), w, LQZoneStyle::kCharmRichHeight));
    m_charmRichView->updateViewWithModel(m_zoneModel);
    m_photosView->setFrame(QRectF(0, below(*m_charmRichView), w, LQZoneStyle::kPhotosHeight));
    // Has to run before the gifts are placed, since it can set the height just given back to 0. In
    // the example the gifts then cover 580 to 640.
    m_photosView->updateViewWithModel(m_zoneModel, m_isMyzone);
    m_giftsView->setFrame(QRectF(0, below(*m_photosView), w, LQZoneStyle::kGiftsHeight));
    qreal bottom = m_giftsView->frame().bottom();
    if (m_bottomView) {
        m_bottomView->setFrame(QRectF(
            0, screen.height() - LQZoneStyle::kBottomBarHeight, w, LQZoneStyle::kBottomBarHeight));
        // Without a record both flags are false, as for a user who is neither a friend nor
        // followed.
        m_bottomView->setIsFriend(m_zoneModel && lqTruthValue(m_zoneModel->isfriend));
        m_bottomView->setIsLike(m_zoneModel && lqTruthValue(m_zoneModel->isLike));
        // The bar lies over the scroll view, so the content grows by its height and the last piece
        // can be scrolled clear of it: 785 becomes 835.
        bottom += LQZoneStyle::kBottomBarHeight;
    }
    m_scrollView->setContentSize(QSizeF(w, bottom + (m_isFromMain ? LQZoneStyle::kTabBarRoom : 0)));
}

void LQZoneViewController::scrollViewDidScroll(ui::ScrollView &scrollView)
{
    if (!m_detailView)
        return;
    const int y = int(scrollView.contentOffset().y());
    // Follows a pull past the top: at an offset of -30 the constant is -31, and from 0 upwards it
    // stays at -1.
    m_detailView->setDetailBackgroundConstant(y < 0 ? y - 1 : -1);
    const QColor target = y > kDarkBarOffset ? kDarkBar : QColor(Qt::transparent);
    // Scrolling calls this over and over; the fade starts only when the target colour changes, or
    // each call would start it again.
    if (target == m_barTarget)
        return;
    m_barTarget = target;
    ui::ViewAnimation::animate(
        kBarFadeSec, [this, target] { m_navigationView->setBackgroundColor(target); });
}

void LQZoneViewController::onNavigationAction(int tag)
{
    if (tag == LQZoneNavigationView::Back) {
        // A page from presentZoneWithUid is the root of its own navigation controller, where a pop
        // has nothing to remove, so it is dismissed instead.
        if (m_isModalVC)
            dismissViewController(true);
        else if (ui::NavigationController *nav = navigationController())
            nav->popViewController(true);
    } else if (tag == LQZoneNavigationView::Right) {
        if (m_isMyzone) {
            if (ui::NavigationController *nav = navigationController())
                LQRouter::openProfileEditor(*nav);
        } else {
            onOtherMoreButtonAction();
        }
    }
}

void LQZoneViewController::onOtherMoreButtonAction()
{
    // The alert's name and the report keep to the record the sheet was made from, even if a
    // refresh replaces m_zoneModel while the sheet is open.
    const auto record = m_zoneModel;
    if (!record)
        return;
    const bool black = lqTruthValue(record->black);
    // Holds for a friend and for a user already blocked. Index 0 of the sheet is then the blocking
    // entry and index 1 the report.
    const bool relation = black || lqTruthValue(record->isfriend);
    const QString first
        = relation ? (black ? QStringLiteral("取消拉黑") : QStringLiteral("拉黑")) : QString();
    const auto alive = m_guard.token();
    LQActionSheetView::showAcionSheetWithCancelTitle(QStringLiteral("取消"),
        QStringList { first, QStringLiteral("举报") },
        [this, alive, relation, black, record](int index, const QString &) {
            if (!alive)
                return;
            if (relation && index == 0) {
                // Unblocking runs at once, while blocking asks first because it also ends the
                // friendship.
                if (black) {
                    blacklist(false);
                    return;
                }
                LQAlertView::showAlertWithTitle(
                    QStringLiteral("拉黑%1").arg(ui::UserText::name(record->nickname)),
                    QStringLiteral("拉黑将删除好友并不再接受对方的消息, 确定继续吗?"),
                    QStringLiteral("取消"), QStringList { QStringLiteral("确定") },
                    [this, alive](int button) {
                        if (alive && button == 1)
                            blacklist(true);
                    });
            } else if (index == (relation ? 1 : 0)) {
                if (ui::NavigationController *nav = navigationController())
                    LQRouter::openReport(*nav, record->uid, record->nickname);
            }
        });
}

void LQZoneViewController::blacklist(bool black)
{
    // The answered record goes onto the page if the screen still exists; the notification goes out
    // even if it does not.
    auto done = recordAnswer(
        [] { LQNotificationCenter::sendNotificationWithName(QStringLiteral("YaoYouRefresh"), 1); });
    if (black)
        LQZoneCacheOperate::doFriendBlackWithFid(m_zoneModel->uid, done, toastAnswer());
    else
        LQZoneCacheOperate::doFriendBlackCancelWithFid(m_zoneModel->uid, done, toastAnswer());
}

void LQZoneViewController::onDetailViewButtonAction(int tag)
{
    // Holds back the wallet, the fans, the level and the board pages. The guardians, the live room
    // and the garage open in either mode.
    const bool review = LQZoneStyle::isReviewMode();
    switch (tag) {
    case LQZoneDetailView::Guardians:
        showGuardians();
        break;
    case LQZoneDetailView::Diamond:
    case LQZoneDetailView::Gold:
        if (m_isMyzone && !review)
            LQWalletRoutes::openOrangeDiamond(this);
        break;
    case LQZoneDetailView::Fans:
        if (!review) {
            auto fans = std::make_shared<LQFollowViewController>();
            fans->setUid(m_uid);
            pushScreen(fans);
        }
        break;
    case LQZoneDetailView::Followed:
        if (!review && m_zoneModel)
            pushBoardPage(LQRouter::FollowedRooms, m_zoneModel->uid);
        break;
    case LQZoneDetailView::Level:
        if (review)
            break;
        if (m_isMyzone)
            pushScreen(std::make_shared<LQMyRankViewController>());
        else
            LQLog(QStringLiteral("他人空间等级按钮不响应"));
        break;
    case LQZoneDetailView::LiveTime:
        if (!review)
            pushBoardPage(LQRouter::OnlookerBoard, m_isFromMain ? QString() : m_uid);
        break;
    case LQZoneDetailView::Play:
        enterLiveRoom();
        break;
    case LQZoneDetailView::Vehicle:
        // The garage opens from the own page and needs a vehicle on record. Its callback fetches
        // the record again, so a change made there reaches this page.
        if (m_isMyzone && m_zoneModel && !m_zoneModel->vehicle.isEmpty()) {
            if (ui::NavigationController *nav = navigationController()) {
                const auto alive = m_guard.token();
                LQRouter::openGarage(*nav, [this, alive] {
                    if (alive)
                        updateDataSourceWithType(3);
                });
            }
        }
        break;
    default:
        break;
    }
}

void LQZoneViewController::enterLiveRoom()
{
    if (!m_zoneModel)
        return;
    // While isLiving() is false the room opens directly, stream address included. Otherwise the
    // stack goes back to its root and the room is handed over by notification, with its id and
    // picture alone.
    if (!LQRoomInfoManager::shareManager()->isLiving()) {
        LQRouter::openLiveRoom({ .roomId = m_zoneModel->roomId,
            .imageUrl = m_zoneModel->face,
            .liveStreamUrl = m_zoneModel->streamUrl });
        return;
    }
    const QVariantMap room { { "roomId", m_zoneModel->roomId }, { "face", m_zoneModel->face } };
    if (ui::NavigationController *nav = navigationController())
        nav->popToRootViewController(true);
    LQNotificationCenter::sendNotificationWithName(QStringLiteral("SwitchLive"), room);
}

void LQZoneViewController::onCharmRichAction(int tag)
{
    // Stops every tap of this piece, the guardians included, although the header's own guardians
    // button still works.
    if (LQZoneStyle::isReviewMode())
        return;
    switch (tag) {
    case LQCharmRichView::Charm:
        pushBoardWithExplanation(LQRouter::makeBoardPage(LQRouter::CharmBoard, {}), 1);
        break;
    case LQCharmRichView::Rich:
        pushBoardWithExplanation(
            LQRouter::makeBoardPage(LQRouter::RichBoard, m_isFromMain ? QString() : m_uid), 0);
        break;
    case LQCharmRichView::Guardians:
        onDetailViewButtonAction(LQZoneDetailView::Guardians);
        break;
    case LQCharmRichView::Guarded: {
        auto list = std::make_shared<LQGuardListView>(ui::Screen::main().bounds());
        // Set before the popup is shown, so that they are in place when it loads.
        list->uid = m_uid;
        const auto alive = m_guard.token();
        list->clickBlock = [this, alive](const QString &uid) {
            if (alive)
                pushZoneWithUid(navigationController(), uid);
        };
        list->showViewWithSuperView(view());
        break;
    }
    default:
        break;
    }
}

void LQZoneViewController::openGiftBox()
{
    auto box = std::make_shared<LQGiftsBoxView>(ui::Screen::main().bounds());
    box->uid = m_uid;
    // The view the popup is added to keeps it alive once the local pointer is gone.
    box->showViewWithSuperView(view());
}

void LQZoneViewController::onPhotosActionWithClickType(int clickType, int index)
{
    if (!m_zoneModel)
        return;
    QStringList keys;
    for (const QVariant &key : m_zoneModel->imgs)
        keys << key.toString();
    // On the own page the add tile takes row 0, so row 3 is photo 2; on another user's page row
    // and photo are the same.
    const int photo = m_isMyzone ? index - 1 : index;
    if (m_isMyzone && index == 0) {
        // The add tile answers a tap and ignores a long press.
        if (clickType != LQZonePhotosView::Tap)
            return;
        const auto alive = m_guard.token();
        LQSelectImageView::showView(this, false, [this, alive](bool success, const QImage &image) {
            if (alive && success)
                uploadPhoto(image);
        });
        return;
    }
    // The row comes from the wall's key list and the keys from the present record, so a row
    // without a photo is dropped before it is used as an index.
    if (photo < 0 || photo >= keys.size())
        return;
    if (m_isMyzone && clickType == LQZonePhotosView::LongPress) {
        const auto alive = m_guard.token();
        // The key is kept instead of the index, which could point at another photo if the record
        // changed while the sheet was open.
        const QString key = keys.at(photo);
        LQActionSheetView::showAcionSheetWithCancelTitle(QStringLiteral("取消"),
            QStringList { QStringLiteral("删除照片") },
            [this, alive, key](int button, const QString &) {
                if (alive && button == 0)
                    deletePhoto(key);
            });
        return;
    }
    // Reached by a tap and, on another user's page, by a long press too. The page number leaves
    // out the add tile.
    auto browser = std::make_shared<LQImageBrowserViewController>();
    browser->setCurrentPage(photo);
    browser->setDataArray(keys);
    browser->setIsMyzone(m_isMyzone);
    browser->setModalTransitionStyle(ui::ViewController::TransitionStyle::CrossDissolve);
    presentViewController(browser, true);
}

void LQZoneViewController::uploadPhoto(const QImage &image)
{
    ui::View *root = view().get();
    LQLoadingView::showProgressViewWithContentMessage(QStringLiteral("正在上传..."), root);
    // Reduced to the request's limits first and then encoded at full quality, so the reduction is
    // left to compressImage.
    const ui::Image reduced = LQImageCompress::compressImage(ui::Image(image),
        QSizeF(LQZoneHttpRequest::kImageSide, LQZoneHttpRequest::kImageSide),
        LQZoneHttpRequest::kImageLength);
    const auto alive = m_guard.token();
    LQZoneCacheOperate::uploadZoneImageWithImage(
        LQImageCompress::jpegData(reduced, 1.0),
        [this, alive](const QString &) {
            // The progress view was put on this screen's view, so there is nothing left to dismiss
            // once the screen is gone. Otherwise both answers must dismiss it, or it would stay
            // over the page.
            if (!alive)
                return;
            // The wall is not touched here: the new photo shows when the fetched record brings a
            // changed key list.
            updateDataSourceWithType(1);
            LQLoadingView::dismissProgressViewWithView(view().get());
            LQDialogView::showDialog(QStringLiteral("上传成功"));
        },
        [this, alive](const QString &msg) {
            if (!alive)
                return;
            LQLoadingView::dismissProgressViewWithView(view().get());
            LQDialogView::showDialog(msg);
        });
}

void LQZoneViewController::deletePhoto(const QString &key)
{
    const auto alive = m_guard.token();
    LQZoneCacheOperate::deleteUserPhotosWithUrl(
        key,
        [this, alive](const QString &) {
            if (alive)
                updateDataSourceWithType(1);
        },
        toastAnswer());
}

void LQZoneViewController::onBottomViewActionWithTag(int tag)
{
    if (!m_zoneModel)
        return;
    if (tag == LQZoneBottomView::Chat) {
        // A friend gets the chat, another user the friend request.
        if (lqTruthValue(m_zoneModel->isfriend))
            LQRouter::openChat(m_zoneModel->uid, m_zoneModel->nickname);
        else
            LQRouter::openFriendRequest(m_uid);
    } else if (tag == LQZoneBottomView::Follow) {
        followOrUnfollow();
    }
}

void LQZoneViewController::followOrUnfollow()
{
    // Read before the request, so the toast names the change that was asked for even if the record
    // is replaced meanwhile.
    const bool unfollow = lqTruthValue(m_zoneModel->isLike);
    const auto alive = m_guard.token();
    auto done = [this, alive, unfollow](const std::shared_ptr<LQZoneInfosModel> &) {
        if (!alive)
            return;
        // The answered record is not used; the page fetches its own again, and the follow button
        // changes with it.
        updateDataSourceWithType(1);
        LQDialogView::showDialog(
            unfollow ? QStringLiteral("取消关注成功") : QStringLiteral("关注成功"));
    };
    // An anchor's room id is the anchor's uid.
    if (unfollow)
        LQZoneCacheOperate::unlikeRoomWithRoomId(m_zoneModel->uid, done, toastAnswer());
    else
        LQZoneCacheOperate::likeRoomWithRoomId(m_zoneModel->uid, done, toastAnswer());
}

void LQZoneViewController::pushZoneWithUid(ui::NavigationController *nav, const QString &uid)
{
    // Callers hand over navigationController() unchecked, so null is caught here.
    if (!nav)
        return;
    auto zone = std::make_shared<LQZoneViewController>();
    // Must come before the push, because viewDidLoad reads the uid to settle the page kind.
    zone->setUid(uid);
    zone->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(zone, true);
}

void LQZoneViewController::presentZoneWithUid(ui::ViewController &over, const QString &uid)
{
    auto zone = std::make_shared<LQZoneViewController>();
    zone->setUid(uid);
    zone->setIsModalVC(true);
    // A navigation controller of its own lets the presented page push further screens.
    over.presentViewController(std::make_shared<ui::NavigationController>(zone), true);
}

// The guardians of the page's user over the page; the user's own row closes
// the popup, another opens that user's page with the popup left in place.
void LQZoneViewController::showGuardians()
{
    if (!m_zoneModel)
        return;
    // A copy, so the popup goes on comparing with the user it was opened for after a refresh.
    const QString owner = m_zoneModel->uid;
    const auto alive = m_guard.token();
    LQRouter::showGuardians(*view(), owner, [this, alive, owner](const QString &uid) {
        if (!alive)
            return false;
        if (uid == owner)
            return true;
        pushZoneWithUid(navigationController(), uid);
        return false;
    });
}

void LQZoneViewController::pushBoardPage(int page, const QString &uid)
{
    // A null page from the router makes the tap do nothing.
    if (auto board = LQRouter::makeBoardPage(LQRouter::BoardPage(page), uid))
        pushScreen(board);
}

void LQZoneViewController::pushBoardWithExplanation(
    const std::shared_ptr<LQBaseViewController> &board, int articleType)
{
    if (!board)
        return;
    pushScreen(board);
    // The board keeps its button's callback, so a strong pointer in it would keep the board alive
    // for good. The navigation controller is looked up at the tap, as the board may have left it
    // by then.
    const std::weak_ptr<LQBaseViewController> page = board;
    board->enableNavigationRightButtonWithTitle(
        QStringLiteral("榜单说明"), [page, articleType](LQButton &) {
            const auto shown = page.lock();
            if (ui::NavigationController *nav = shown ? shown->navigationController() : nullptr)
                nav->pushViewController(std::make_shared<LQProfileController>(articleType), true);
        });
}

void LQZoneViewController::pushScreen(const std::shared_ptr<ui::ViewController> &screen)
{
    // Without a navigation controller the screen is dropped unseen.
    if (ui::NavigationController *nav = navigationController()) {
        screen->setHidesBottomBarWhenPushed(true);
        nav->pushViewController(screen, true);
    }
}

std::function<void(const std::shared_ptr<LQZoneInfosModel> &)> LQZoneViewController::recordAnswer(
    std::function<void()> then)
{
    const auto alive = m_guard.token();
    return [this, alive, then = std::move(then)](const std::shared_ptr<LQZoneInfosModel> &zone) {
        // A null record leaves the page as it was. The step after it runs without the token's
        // test, so it must not rely on this screen.
        if (alive && zone)
            setZoneModel(zone);
        if (then)
            then();
    };
}

std::function<void(const QString &msg)> LQZoneViewController::toastAnswer() const
{
    // The callback takes the token and not the screen, since the toast needs nothing from it but
    // should not appear after it is gone.
    const auto alive = m_guard.token();
    return [alive](const QString &msg) {
        if (alive)
            LQDialogView::showDialog(msg);
    };
}
