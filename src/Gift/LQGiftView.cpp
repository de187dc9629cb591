/*
 * Runs the gift panel, one shared view on the overlay window holding a sheet of paged gifts, two
 * balances and a send button. A show clears the state of the last one, stores receiver and
 * handlers, and requests the catalogue if it is empty. The selection is an index into
 * m_dataSource; actionSendGift() reads it and hands the gift to the caller's handler, the chat
 * request or the room request. Room sends go on through a combo button whose taps return to
 * sendGiftsWithGid(). Replies update the user's balances, and a shortage raises an alert whose
 * answer can open a wallet screen.
 */
#include "LQGiftView.h"

#include "AlertView.h"
#include "BlurView.h"
#include "Button.h"
#include "CollectionView.h"
#include "CollectionViewFlowLayout.h"
#include "Conversions.h"
#include "Font.h"
#include "ImageView.h"
#include "LQAlertView.h"
#include "LQCacheDataShare.h"
#include "LQCommonCacheOperate.h"
#include "LQDialogView.h"
#include "LQGiftChatRequest.h"
#include "LQGiftSendBtn.h"
#include "LQGiftStyle.h"
#include "LQGiftViewCell.h"
#include "LQLoginCacheOperate.h"
#include "LQNotificationCenter.h"
#include "LQServerUrls.h"
#include "LQUserDefaultsStore.h"
#include "LQVevOzevChatHttpHelper.h"
#include "LQWalletRoutes.h"
#include "LQWebViewController.h"
#include "Label.h"
#include "Log.h"
#include "NavigationController.h"
#include "OverlayHost.h"
#include "PageControl.h"
#include "Screen.h"
#include "Touch.h"
#include "ViewAnimation.h"
#include "WebImageManager.h"
#include "Window.h"

#include <QCoreApplication>

namespace
{

constexpr qreal kEdge = 7.5;
constexpr qreal kButtonSide = 30;
constexpr qreal kSendWidth = 60;
constexpr qreal kBalanceGap = 5;
const QSizeF kChargeSize(50, 28);
constexpr qreal kChargeImageInset = 42;
constexpr qreal kChargeTitleInset = 10;
constexpr qreal kBalanceFontSize = 14;
constexpr qreal kChargeFontSize = 15;
constexpr qreal kCollectionTop = 5;
constexpr qreal kCollectionHeight = 215;
// Two rows of 105.5 take 211 of the 215 in kCollectionHeight, so a column holds two gifts;
// dataIndexForItem() depends on that.
constexpr qreal kItemHeight = 105.5;
constexpr qreal kPageControlTop = 225;
constexpr qreal kPageControlHeight = 5;
constexpr qreal kSheetSec = 0.2;
constexpr int kMaxRetries = 2;
// These two codes get an alert with choices; any other code is shown as a plain message.
constexpr int kTooFewDiamonds = -100;
constexpr int kTooFewCoins = -101;
const QString kCharge = QStringLiteral("充值");
const QString kCancel = QStringLiteral("取消");
const QString kEarnCoins = QStringLiteral("赚取耀币");
const QString kExchange = QStringLiteral("橙钻兑换");

std::shared_ptr<LQGiftView> &instance()
{
    // Built empty on first use and returned by reference, so that shareGiftView() and
    // resetShareGiftView() fill and clear the same pointer.
    static std::shared_ptr<LQGiftView> panel;
    return panel;
}

QSizeF screenSize()
{
    return ui::Screen::main().bounds().size();
}

QVariantList shortageChoices(int code)
{
    // The order matters, because answerShortage() acts on the index in this list: for -100, 1 is
    // the charge button; for -101, 0 earns coins, 1 exchanges diamonds and 2 cancels.
    return code == kTooFewDiamonds ? QVariantList { kCancel, kCharge }
                                   : QVariantList { kEarnCoins, kExchange, kCancel };
}

} // namespace

// --- a shortage alert's field: set from the refusal until its alert goes ---

bool LQGiftView::ShortageAlert::pending() const
{
    // Cleared whenever the alert goes, answered or not.
    const auto shown = alert.lock();
    // Covers both stages of one refusal: the wait before the alert, when only the timer is active,
    // and the time the alert is in a window. An alert that has left its window no longer counts,
    // even if something still holds it.
    return timer.active() || (shown && shown->window());
}

void LQGiftView::ShortageAlert::clear()
{
    timer.cancel();
    alert.reset();
}

// --- the panel ---------------------------------------------------------------

LQGiftView *LQGiftView::shareGiftView()
{
    auto &panel = instance();
    if (!panel) {
        panel = std::make_shared<LQGiftView>();
        // The post routine releases the panel while the application object is being destroyed.
        // Left to static destruction, its views would go only after the application had ended.
        if (QCoreApplication::instance())
            qAddPostRoutine(&LQGiftView::resetShareGiftView);
    }
    return panel.get();
}

void LQGiftView::resetShareGiftView()
{
    auto &panel = instance();
    if (!panel)
        return;
    // Closing without animation takes the panel and its combo button off the screen at once, so no
    // completion is left waiting when the pointer is dropped.
    panel->dismissGiftViewWithAnimation(false);
    panel.reset();
}

LQGiftView::LQGiftView()
    : View(ui::Screen::main().bounds())
{
    initUI();
    // This handler only refreshes the labels and posts nothing, so the notice sent by
    // applyChange() cannot go round in a loop.
    m_userInfosObserver.observe(QStringLiteral("UserInfosUpdate"), [this](const LQNotification &) {
        const auto user = LQCacheDataShare::shareStore()->userDetailInfo();
        setDiamondCount(user->diamond, user->gold);
    });
}

LQGiftView::~LQGiftView()
{
    // The collection view was given plain pointers to this panel. They are cleared in case
    // something else still holds the view after the panel is gone.
    if (m_giftCollectionView) {
        m_giftCollectionView->setDataSource(nullptr);
        m_giftCollectionView->setDelegate(nullptr);
    }
}

std::weak_ptr<LQGiftView> LQGiftView::weakSelf()
{
    // Works only once a shared pointer owns the panel, so it must not be called from the
    // constructor or from initUI(), whose callbacks capture this instead.
    return std::static_pointer_cast<LQGiftView>(shared_from_this());
}

void LQGiftView::initUI()
{
    const QSizeF screen = screenSize();
    m_bgView = std::make_shared<ui::View>(
        QRectF(0, screen.height() - kSheetHeight, screen.width(), kSheetHeight));
    auto blur = std::make_shared<ui::BlurView>(ui::BlurView::Style::Dark, m_bgView->bounds());
    m_bgView->addSubview(blur);
    addSubview(m_bgView);

    m_sendBtn = ui::Button::create(ui::Button::Type::Custom,
        QRectF(screen.width() - kSendWidth - kEdge, kSheetHeight - kButtonSide - kEdge, kSendWidth,
            kButtonSide));
    m_sendBtn->setImage(ui::Image::named(QStringLiteral("chat_gift_btn_send")));
    m_sendBtn->imageView()->setContentMode(ui::ContentMode::ScaleAspectFit);
    m_sendBtn->addTarget(ui::Control::TouchUpInside, [this](ui::Control &) { onClickSendBtn(); });
    m_bgView->addSubview(m_sendBtn);

    auto balance = [this](const char *icon, std::function<void()> tap) {
        auto button
            = ui::Button::create(ui::Button::Type::Custom, QRectF(0, 0, kButtonSide, kButtonSide));
        button->setImage(ui::Image::named(QLatin1String(icon)));
        button->titleLabel()->setFont(ui::Font::system(kBalanceFontSize));
        button->setTitleColor(Qt::white);
        button->addTarget(ui::Control::TouchUpInside, [tap](ui::Control &) { tap(); });
        m_bgView->addSubview(button);
        return button;
    };
    m_diamondCountBtn = balance("common_assets_diamond_23x23", [this] { onClickMyDiamondCount(); });
    m_diamondCountBtn->setOrigin(QPointF(kEdge, kSheetHeight - kButtonSide - kEdge));
    m_coinCountBtn = balance("common_assets_gold_23x23", [this] { onClickMyCoinCount(); });
    // Only a starting place: setDiamondCount() moves this button and the charge button along
    // whenever the width of a balance changes.
    m_coinCountBtn->setOrigin(
        QPointF(m_diamondCountBtn->frame().right() + kBalanceGap, m_diamondCountBtn->y()));

    m_chargeBtn = ui::Button::create(
        ui::Button::Type::Custom, QRectF(QPointF(m_coinCountBtn->frame().right(), 0), kChargeSize));
    m_chargeBtn->setImage(ui::Image::named(QStringLiteral("chat_gift_btn_arrow")));
    // The left inset of 42 in a 50-point button pushes the arrow to the right end, while the
    // title's right inset of 10 keeps the text clear of it.
    m_chargeBtn->setImageEdgeInsets({ 0, kChargeImageInset, 0, 0 });
    m_chargeBtn->setTitle(kCharge);
    m_chargeBtn->setTitleColor(LQGiftStyle::goldColor());
    m_chargeBtn->titleLabel()->setFont(ui::Font::system(kChargeFontSize));
    m_chargeBtn->setTitleEdgeInsets({ 0, 0, 0, kChargeTitleInset });
    m_chargeBtn->addTarget(
        ui::Control::TouchUpInside, [this](ui::Control &) { onClickChargeBtn(); });
    m_bgView->addSubview(m_chargeBtn);

    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    layout->setItemSize(QSizeF(screen.width() / 5, kItemHeight));
    layout->setMinimumLineSpacing(0);
    layout->setMinimumInteritemSpacing(0);
    // With horizontal scrolling the layout fills a column from top to bottom before starting the
    // next, so item 1 lies under item 0 and not beside it. dataIndexForItem() turns this back into
    // reading order.
    layout->setScrollDirection(ui::CollectionViewFlowLayout::ScrollDirection::Horizontal);
    m_giftCollectionView = std::make_shared<ui::CollectionView>(
        QRectF(0, kCollectionTop, screen.width(), kCollectionHeight), layout);
    m_giftCollectionView->setPagingEnabled(true);
    m_giftCollectionView->setShowsHorizontalScrollIndicator(false);
    m_giftCollectionView->setShowsVerticalScrollIndicator(false);
    m_giftCollectionView->setAlwaysBounceHorizontal(true);
    m_giftCollectionView->setBackgroundColor(Qt::transparent);
    m_giftCollectionView->registerClass<LQGiftViewCell>(LQGiftViewCell::kReuseIdentifier);
    m_giftCollectionView->setDataSource(this);
    m_giftCollectionView->setDelegate(this);
    m_bgView->addSubview(m_giftCollectionView);

    m_pageControl = std::make_shared<ui::PageControl>(
        QRectF(0, kPageControlTop, screen.width(), kPageControlHeight));
    // Hidden with no pages until setDataSource() has a list; scrollViewDidScroll() leaves the
    // indicator alone while it is hidden.
    m_pageControl->setNumberOfPages(0);
    m_pageControl->setPageIndicatorTintColor(Qt::white);
    m_pageControl->setCurrentPageIndicatorTintColor(QColor(0x21, 0x22, 0x23));
    m_pageControl->setHidden(true);
    m_bgView->addSubview(m_pageControl);
}

void LQGiftView::layoutSubviews()
{
    View::layoutSubviews();
    const qreal centreY = m_sendBtn->centerY();
    // setDiamondCount() calls sizeToFit(), which can change the heights of the balance buttons, so
    // the row is centred on the send button again at every layout.
    for (ui::Button *button : { m_diamondCountBtn.get(), m_coinCountBtn.get(), m_chargeBtn.get() })
        button->setCenterY(centreY);
}

// --- the catalogue -------------------------------------------------------------

void LQGiftView::setDataSource(const QList<Gift> &list)
{
    // The list is padded with null entries so that the last page is a full grid. If a page has 10
    // slots, 13 gifts get 7 blanks and make 20 slots, and (20 + 1) / 10 gives 2 pages. Code that
    // reads m_dataSource must therefore expect null gifts.
    m_dataSource = list;
    // Blank slots up to the next full page.
    if (m_dataSource.size() % kPageSize != 0)
        m_dataSource.append(QList<Gift>(kPageSize - m_dataSource.size() % kPageSize));
    const qsizetype slotCount = m_dataSource.size();
    m_pageControl->setHidden(slotCount == 0);
    if (slotCount > 0)
        m_pageControl->setNumberOfPages(int((slotCount + 1) / kPageSize));
    downloadGiftImage();
    m_giftCollectionView->reloadData();
}

void LQGiftView::requestGiftDataWithType(quint32 type)
{
    // The callbacks hold the panel weakly, so a reply that comes after resetShareGiftView() is
    // dropped.
    std::weak_ptr<LQGiftView> weak = weakSelf();
    LQCommonCacheOperate::getUpdateGiftWithType(
        type,
        [weak](const LQModelArray &list) {
            auto panel = weak.lock();
            if (!panel)
                return;
            QList<Gift> gifts;
            for (const LQModelPtr &entry : list)
                gifts << std::dynamic_pointer_cast<LQGiftDataModel>(entry);
            panel->setDataSource(gifts);
        },
        [weak, type](const QString &msg, int) {
            auto panel = weak.lock();
            if (!panel)
                return;
            LQLog(QStringLiteral("获取礼物热更新数据失败：%1").arg(msg));
            // The counter is compared before it is raised. Starting from 0, failures raise it to
            // 1, 2 and 3 with a new request each time; the next failure finds 3 > 2, sets it back
            // to 0 and gives up. So one request can be followed by three more, sent without a
            // pause.
            if (panel->m_retryTime > kMaxRetries) {
                panel->m_retryTime = 0;
                return;
            }
            ++panel->m_retryTime;
            panel->requestGiftDataWithType(type);
        });
}

void LQGiftView::downloadGiftImage()
{
    // The loader fetches in the background and keeps what it gets for the cells.
    QList<QUrl> urls;
    for (const Gift &gift : std::as_const(m_dataSource)) {
        // The blanks stand at the end of the list, so the first null entry ends the search for
        // pictures.
        if (!gift)
            break;
        urls << LQGiftViewCell::pictureUrl(*gift);
    }
    ui::WebImageManager::shared().prefetch(urls);
}

int LQGiftView::dataIndexForItem(int item)
{
    // Maps the layout's column order to row order: even items are in the top row, odd ones five
    // places further on in the bottom row. With 10 slots to a page, item 3 gives 0 + 5 + 1 = 6,
    // and item 13 gives 10 + 5 + 1 = 16.
    return (item / kPageSize) * kPageSize + (item % 2) * 5 + (item % kPageSize) / 2;
}

int LQGiftView::pageForOffset(qreal offsetX, qreal width)
{
    // Adding half a width switches the page when the scroll is half way. At width 375, offset 186
    // gives 374 / 375, page 0, and offset 187 gives 375 / 375, page 1. A width of zero, before any
    // layout, gives page 0 instead of a division by zero.
    return width > 0 ? int(std::ceil(offsetX + width / 2) / width) : 0;
}

int LQGiftView::numberOfItemsInSection(ui::CollectionView &, int)
{
    return int(m_dataSource.size());
}

std::shared_ptr<ui::CollectionViewCell> LQGiftView::cellForItemAtIndexPath(
    ui::CollectionView &collection, const ui::IndexPath &path)
{
    auto cell = std::static_pointer_cast<LQGiftViewCell>(
        collection.dequeueReusableCell(LQGiftViewCell::kReuseIdentifier, path));
    const int index = dataIndexForItem(path.item());
    // The cell is filled before it is marked, and the mark is compared with the data index, not
    // the item number, since m_selectedIndex refers to m_dataSource.
    cell->setupWithGiftModel(index < m_dataSource.size() ? m_dataSource.at(index) : nullptr);
    if (index == m_selectedIndex)
        cell->setCellChoosen(true);
    return cell;
}

void LQGiftView::didSelectItemAtIndexPath(ui::CollectionView &collection, const ui::IndexPath &path)
{
    onChoseCell(dynamic_cast<LQGiftViewCell *>(collection.cellForItemAtIndexPath(path).get()));
}

void LQGiftView::onChoseCell(LQGiftViewCell *cell)
{
    if (!cell)
        return;
    // Gifts are compared by pointer. A cell without a model is not looked up, because a null would
    // match the first blank slot; it selects kNotFound instead.
    const qsizetype index = cell->currentModel() ? m_dataSource.indexOf(cell->currentModel()) : -1;
    m_selectedIndex = index >= 0 ? index : kNotFound;
    // The old mark is removed from all visible cells first, so that one cell at most stays marked.
    // Cells scrolled out of view get theirs in cellForItemAtIndexPath() when they return.
    resetAllCell();
    cell->setCellChoosen(true);
}

void LQGiftView::resetAllCell()
{
    for (const auto &visible : m_giftCollectionView->visibleCells())
        if (auto *cell = dynamic_cast<LQGiftViewCell *>(visible.get()))
            cell->setCellChoosen(false);
}

void LQGiftView::scrollViewDidScroll(ui::ScrollView &scroll)
{
    const int page = pageForOffset(scroll.contentOffset().x(), scroll.width());
    // The page bound matters when the list bounces past its right end, where the offset can round
    // to a page that does not exist.
    if (!m_pageControl->isHidden() && page < m_pageControl->numberOfPages())
        m_pageControl->setCurrentPage(page);
}

void LQGiftView::setupIsAllowSelection(bool allowed)
{
    m_giftCollectionView->setAllowsSelection(allowed);
}

// --- showing and closing ---------------------------------------------------------

void LQGiftView::clearGiftView()
{
    // Handlers and receiver belong to a single show, so they must not reach the next one.
    // Selection is switched on again because a room send switches it off.
    m_currentVC.reset();
    m_uid.clear();
    m_isRoomChat = false;
    m_didSendGiftHandler = nullptr;
    m_didSuccessToSendGiftHandler = nullptr;
    m_didFailToSendGiftHandler = nullptr;
    setupIsAllowSelection(true);
}

void LQGiftView::showGiftViewWithAnimation(bool animated, bool isRoomChat, qint64 liveType,
    const std::shared_ptr<ui::ViewController> &current, const QString &toUID)
{
    // No handlers are given here, so sending takes the panel's own chat or room request.
    showGiftViewWithAnimation(Show { .animated = animated,
        .currentController = current,
        .toUID = toUID,
        .liveType = liveType,
        .isRoomChat = isRoomChat });
}

void LQGiftView::showGiftViewWithAnimation(const Show &show)
{
    // Must come before the assignments below, which it would otherwise wipe out.
    clearGiftView();
    m_uid = show.toUID;
    m_currentVC = show.currentController;
    m_isRoomChat = show.isRoomChat;
    m_liveType = show.liveType;
    m_didSendGiftHandler = show.clickSendHandler;
    m_didSuccessToSendGiftHandler = show.successHandler;
    m_didFailToSendGiftHandler = show.failureHandler;
    if (ui::Window *window = ui::overlayWindow()) {
        // The panel may still be on this window, for example while it is closing; then it is only
        // raised, not added a second time.
        if (superview() == window)
            window->bringSubviewToFront(this);
        else
            window->addSubview(shared_from_this());
    }
    showSheet(show.animated);
}

void LQGiftView::showSheet(bool animated)
{
    m_isShow = true;
    // Each show starts with the first gift selected and the first page in view. The index is set
    // before reloadData(), since the cells read it to draw their mark.
    m_selectedIndex = 0;
    m_giftCollectionView->setContentOffset(
        QPointF(0, m_giftCollectionView->contentOffset().y()), false);
    const auto user = LQCacheDataShare::shareStore()->userDetailInfo();
    setDiamondCount(user->diamond, user->gold);
    m_sendBtn->setHidden(false);
    // The catalogue is fetched only while none is held; later shows just redraw the cells.
    if (m_dataSource.isEmpty())
        requestGiftDataWithType(3);
    else
        m_giftCollectionView->reloadData();

    const qreal h = screenSize().height();
    if (!animated) {
        m_bgView->setY(h - kSheetHeight);
        return;
    }
    // The sheet is put just below the screen first, so the animation has its full height to
    // travel. The closure holds the sheet itself and does not need the panel.
    m_bgView->setY(h);
    auto sheet = m_bgView;
    ui::ViewAnimation::animate(kSheetSec, 0, ui::ViewAnimation::CurveEaseInOut,
        [sheet, h] { sheet->setY(h - kSheetHeight); });
}

void LQGiftView::dismissGiftViewWithAnimation(bool animated)
{
    // The combo button lies on the window beside the panel, not inside it, so it has to be removed
    // separately. This removal does not call actionBlock, so the end handler does not close the
    // panel a second time.
    if (m_giftSendBtn)
        m_giftSendBtn->removeSendAnimation();
    m_giftSendBtn = nullptr;
    // Cleared on both ways out: a send reply that arrives later still updates the balances but
    // opens no combo button.
    m_isShow = false;
    const qreal h = screenSize().height();
    if (!animated) {
        m_bgView->setY(h);
        removeFromSuperview();
        return;
    }
    std::weak_ptr<LQGiftView> weak = weakSelf();
    auto sheet = m_bgView;
    ui::ViewAnimation::animate(
        kSheetSec, 0, ui::ViewAnimation::CurveEaseInOut, [sheet, h] { sheet->setY(h); },
        [weak](bool) {
            auto panel = weak.lock();
            // A show during the closing keeps the panel up.
            if (panel && !panel->m_isShow)
                panel->removeFromSuperview();
        });
}

void LQGiftView::touchesBegan(const ui::TouchSet &touches, const ui::Event &event)
{
    if (touches.empty())
        return;
    const QPointF at = touches.front()->locationInView(this);
    // Touches on the sheet go on to the base class; a touch above its top edge closes the panel.
    // On a screen 800 high with a sheet of 300, the line is at y = 500.
    if (at.y() >= screenSize().height() - kSheetHeight) {
        View::touchesBegan(touches, event);
        return;
    }
    if (superview())
        dismissGiftViewWithAnimation(true);
}

// --- balances and the wallet screens ------------------------------------------------

void LQGiftView::setDiamondCount(const QString &diamond, const QString &coin)
{
    m_diamondCountBtn->setTitle(diamond);
    m_coinCountBtn->setTitle(coin);
    m_diamondCountBtn->sizeToFit();
    m_coinCountBtn->sizeToFit();
    // The buttons are placed from left to right, each from the edge of the one before, so the
    // order of these steps matters: a diamond button ending at 67.5 puts the coin button at 72.5.
    m_coinCountBtn->setX(m_diamondCountBtn->frame().right() + kBalanceGap);
    m_chargeBtn->setX(m_coinCountBtn->frame().right());
    setNeedsLayout();
}

void LQGiftView::onClickMyDiamondCount()
{
    if (LQUserDefaultsStore::readUserDefaultsWithKey(QStringLiteral("AppStoreReviewStatus"))
            .toBool())
        return;
    const auto current = m_currentVC.lock();
    if (!current)
        return;
    // The controller is locked before the panel closes, and that pointer keeps it alive until the
    // wallet screen has been asked for.
    dismissGiftViewWithAnimation(false);
    LQWalletRoutes::openOrangeDiamond(current.get());
}

void LQGiftView::onClickMyCoinCount()
{
    onClickMyDiamondCount();
}

void LQGiftView::onClickChargeBtn()
{
    actionCharge();
}

void LQGiftView::actionCharge()
{
    // Closes the panel whether or not a screen opens, unlike openRecharge(), which closes it only
    // when the route reports success.
    dismissGiftViewWithAnimation(false);
    LQWalletRoutes::openRecharge(m_currentVC.lock().get());
}

// --- sending ---------------------------------------------------------------------------

void LQGiftView::onClickSendBtn()
{
    // After a refusal the old combo button is still held here with its count. Dropping it makes
    // the new send count as 1 and lets its reply create a fresh combo button.
    m_giftSendBtn = nullptr;
    actionSendGift();
}

void LQGiftView::actionSendGift()
{
    if (m_uid.isEmpty()) {
        LQLog(QStringLiteral("uid 为空，发送礼物失败"));
        return;
    }
    // The index can point outside the list, as when nothing is loaded yet or a blank cell was
    // chosen, and a slot in range may be a blank; both end as a null gift.
    const Gift gift = m_selectedIndex >= 0 && m_selectedIndex < m_dataSource.size()
        ? m_dataSource.at(m_selectedIndex)
        : nullptr;
    if (!gift) {
        LQLog(QStringLiteral("送礼失败，礼物数据错误"));
        return;
    }
    // A caller's handler takes over the whole send: no request is made here and the panel's state
    // stays as it is.
    if (m_didSendGiftHandler) {
        m_didSendGiftHandler(gift, m_uid);
        return;
    }
    std::weak_ptr<LQGiftView> weak = weakSelf();
    if (!m_isRoomChat) {
        const auto request = LQGiftChatRequest::installed();
        if (!request) {
            LQLog(QStringLiteral("no chat gift request is installed"));
            return;
        }
        // Every tap sends at once: the button and the selection stay as they are.
        auto self = std::static_pointer_cast<LQGiftView>(shared_from_this());
        // Here the callbacks own the panel, so it lives until the request lets go of them, and the
        // reply still updates the balances if the shared pointer has been reset.
        request->sendGiftToFid(
            m_uid, gift->gid, QStringLiteral("1"),
            [self, gift](const QVariantMap &changed) {
                LQDialogView::showDialog(QStringLiteral("送礼成功"));
                self->setupIsAllowSelection(true);
                self->applyChange(changed);
                if (self->m_didSuccessToSendGiftHandler)
                    self->m_didSuccessToSendGiftHandler(gift, changed);
            },
            [self](const QString &msg, int code) { self->chatFailure(msg, code); });
        return;
    }
    // Selection and button stay locked while the combo lasts, so that its repeats concern the same
    // gift. roomFailure() unlocks them after a refusal; otherwise the handler below closes the
    // panel when the countdown ends.
    setupIsAllowSelection(false);
    m_sendBtn->setHidden(true);
    sendGiftsWithGid(gift->gid, m_uid, [weak] {
        if (auto panel = weak.lock()) {
            panel->dismissGiftViewWithAnimation(true);
            panel->setupIsAllowSelection(true);
        }
    });
}

void LQGiftView::sendGiftsWithGid(
    const QString &gid, const QString &uid, std::function<void()> endSendHandler)
{
    // The combo count is read when the request leaves, so a late reply announces the number of its
    // own tap. It serves only the animation notice: the request itself always sends one gift.
    // Without a combo button the count is 1.
    const qint64 count = m_giftSendBtn && m_giftSendBtn->count != 0 ? m_giftSendBtn->count : 1;
    const QString liveType = m_liveType == 1 ? QStringLiteral("1")
        : m_liveType == 2                    ? QStringLiteral("2")
                                             : QStringLiteral("0");
    std::weak_ptr<LQGiftView> weak = weakSelf();
    LQVevOzevChatHttpHelper::sendGiftToFid(
        uid, gid, QStringLiteral("1"), liveType,
        [weak, gid, uid, count, endSendHandler](const QVariantMap &changed) {
            auto panel = weak.lock();
            if (!panel)
                return;
            panel->applyChange(changed);
            panel->showMyGiftSendAnimationWithGid(gid, count);
            // Only the first successful reply opens a combo button. Later replies find it in
            // place, and a panel closed in the meantime gets none.
            if (panel->m_giftSendBtn || !panel->m_isShow)
                return;
            const QSizeF screen = screenSize();
            auto combo = std::make_shared<LQGiftSendBtn>(
                QRectF(0, screen.height() - kSheetHeight, screen.width(), kSheetHeight));
            panel->m_sendBtn->setHidden(true);
            // The combo button holds this block and the panel holds the button, so the block
            // refers to the panel weakly; a strong pointer would make a ring that never frees
            // either.
            combo->actionBlock = [weak, gid, uid, endSendHandler](qint64 type) {
                auto owner = weak.lock();
                if (!owner)
                    return;
                if (type == 1) {
                    // A repeat passes on the same gift, receiver and end handler, whatever the
                    // selection says by then.
                    owner->sendGiftsWithGid(gid, uid, endSendHandler);
                } else if (type == -1) {
                    // Dropped before the end handler runs, so the closing it starts finds no combo
                    // button to remove again.
                    owner->m_giftSendBtn = nullptr;
                    LQLoginCacheOperate::refreshUserInfos();
                    if (endSendHandler)
                        endSendHandler();
                }
            };
            combo->startSendAnimation();
            if (ui::Window *window = ui::overlayWindow())
                window->addSubview(combo);
            panel->m_giftSendBtn = combo;
        },
        [weak](const QString &msg, int code) {
            if (auto panel = weak.lock())
                panel->roomFailure(msg, code);
        });
}

void LQGiftView::showMyGiftSendAnimationWithGid(const QString &gid, qint64 count)
{
    if (gid.isEmpty() || count == 0)
        return;
    LQNotificationCenter::sendNotificationWithName(
        kSendGiftByMyselfNotification, QVariantMap { { "gid", gid }, { "count", count } });
}

void LQGiftView::applyChange(const QVariantMap &changed)
{
    // A key that is missing or null gives an empty text, which below means no change.
    auto text = [&changed](const char *key) {
        const QVariant value = changed.value(QLatin1String(key));
        return value.isValid() && !value.isNull() ? Conversions::stringWithObject(value)
                                                  : QString();
    };
    auto user = LQCacheDataShare::shareStore()->userDetailInfo();
    QString coin = text("coin");
    QString diamond = text("diamond");
    const QString level = text("level");
    // The reply may name just one balance. If it holds only a coin value, that goes into the
    // user's data and the diamond label keeps the amount already known.
    if (coin.isEmpty())
        coin = user->gold;
    else
        user->gold = coin;
    if (diamond.isEmpty())
        diamond = user->diamond;
    else
        user->diamond = diamond;
    if (!level.isEmpty())
        user->level = level;
    setDiamondCount(diamond, coin);
    // The drawer and every other balance on screen show what was spent.
    LQNotificationCenter::sendNotificationWithName(QStringLiteral("UserInfosUpdate"));
}

// --- refusals and shortage alerts ------------------------------------------------------------

void LQGiftView::roomFailure(const QString &msg, int code)
{
    // Ending the countdown here does not report -1, so the panel stays open for another try or for
    // the alert.
    if (m_giftSendBtn)
        m_giftSendBtn->removeSendAnimation();
    m_sendBtn->setHidden(false);
    setupIsAllowSelection(true);
    if (code != kTooFewDiamonds && code != kTooFewCoins) {
        LQDialogView::showDialog(msg);
        LQLog(QStringLiteral("送礼失败：%1 code:%2").arg(msg).arg(code));
        return;
    }
    ShortageAlert &alert = code == kTooFewDiamonds ? m_diamondAlert : m_coinAlert;
    // Quick combo taps can be refused several times in a row; while one alert is waiting or on
    // screen, further refusals of the same kind add none. Diamonds and coins are tracked
    // separately.
    if (alert.pending())
        return;
    std::weak_ptr<LQGiftView> weak = weakSelf();
    alert.timer = platform::RunLoop::main().after(kAlertDelayMs, [weak, code] {
        if (auto panel = weak.lock())
            panel->showAlertViewWithDelay(code);
    });
}

void LQGiftView::showAlertViewWithDelay(int code)
{
    const bool diamonds = code == kTooFewDiamonds;
    ShortageAlert &field = diamonds ? m_diamondAlert : m_coinAlert;
    std::weak_ptr<LQGiftView> weak = weakSelf();
    // Storing the alert carries pending() over from the timer, which has just fired, to the alert
    // in its window.
    field.alert = LQAlertView::showAlertWithTitle(
        diamonds ? QStringLiteral("橙钻不足") : QStringLiteral("耀币不足"),
        diamonds ? QStringLiteral("您的橙钻不足，无法送礼")
                 : QStringLiteral("您的耀币不足，无法送礼"),
        QString(), shortageChoices(code), [weak, code](int index) {
            if (auto panel = weak.lock())
                panel->answerShortage(code, index, true);
        });
}

void LQGiftView::chatFailure(const QString &msg, int code)
{
    setupIsAllowSelection(true);
    if (code != kTooFewDiamonds && code != kTooFewCoins) {
        LQDialogView::showDialog(msg);
        return;
    }
    std::weak_ptr<LQGiftView> weak = weakSelf();
    LQAlertView::showAlertWithTitle(
        QString(), msg, QString(), shortageChoices(code), [weak, code](int index) {
            if (auto panel = weak.lock())
                panel->answerShortage(code, index, false);
        });
    // Reached for the two shortage codes only, and without waiting for the answer to the alert;
    // other codes return after their message.
    if (m_didFailToSendGiftHandler)
        m_didFailToSendGiftHandler(msg, code);
}

void LQGiftView::answerShortage(int code, int index, bool roomMode)
{
    // Cleared before acting on the answer, so that the next refusal can raise an alert again. Chat
    // alerts are not kept in these fields and have nothing to clear.
    if (roomMode)
        (code == kTooFewDiamonds ? m_diamondAlert : m_coinAlert).clear();
    if (code == kTooFewDiamonds && index == 1)
        openRecharge();
    else if (code == kTooFewCoins && index == 0)
        openMissionHall();
    else if (code == kTooFewCoins && index == 1)
        openCoinExchange();
}

void LQGiftView::openRecharge()
{
    // The pointer from lock() lasts until the call returns, so the controller cannot go away
    // during it; if it is already gone, the route gets null. The panel stays open when no screen
    // was opened.
    if (LQWalletRoutes::openRecharge(m_currentVC.lock().get()))
        dismissGiftViewWithAnimation(false);
}

void LQGiftView::openMissionHall()
{
    if (LQWalletRoutes::openMissionHall(m_currentVC.lock().get()))
        dismissGiftViewWithAnimation(false);
}

void LQGiftView::openCoinExchange()
{
    // Held for the whole method, because navigation is a plain pointer obtained through this
    // controller. Without a navigation controller nothing opens and the panel stays.
    const auto current = m_currentVC.lock();
    ui::NavigationController *navigation = current ? current->navigationController() : nullptr;
    if (!navigation)
        return;
    LQLog(QStringLiteral("--->兑换耀币"));
    // A plain address: the web screen adds the user's uid and token, escaped,
    // for the service's own hosts only.
    auto page = std::make_shared<LQWebViewController>();
    page->setWebUrlString(LQServerUrls::api(QStringLiteral("withdraw/coin.html")));
    navigation->pushViewController(page, true);
    dismissGiftViewWithAnimation(false);
}

bool LQGiftView::diamondAlertPending() const
{
    return m_diamondAlert.pending();
}

bool LQGiftView::coinAlertPending() const
{
    return m_coinAlert.pending();
}
