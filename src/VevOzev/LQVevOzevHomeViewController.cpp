/*
 * Runs the live home screen as two nested pagers: the outer one holds the lists page and the
 * boards page, the inner one five room lists chosen by the segment bar. Choosing a list writes its
 * type and page into the shared request parameters, which the timed reload, the banner and the
 * tables' own paging then read. m_selectIndex places the inner pager, while m_tableView points at
 * the table last chosen. The pagers and lists are built first, then the title and segment bar, and
 * the banner is requested last. Frames are set in viewDidLayoutSubviews, and timed reloads run
 * between appearance and disappearance.
 */
#include "LQVevOzevHomeViewController.h"

#include "LQVevOzevBoardsPage.h"

#include "Font.h"
#include "LQBannerView.h"
#include "LQButton.h"
#include "LQCommonCacheOperate.h"
#include "LQCommonHttpRequest.h"
#include "LQDataStatisticsManager.h"
#include "LQDialogView.h"
#include "LQHttpParamsModel.h"
#include "LQRefreshHeader.h"
#include "LQRouter.h"
#include "LQSegmentControlView.h"
#include "LQThemeImageCenter.h"
#include "LQTitleView.h"
#include "LQUserDefaultsStore.h"
#include "LQVevOzevCollectionView.h"
#include "LQVevOzevHomeTableView.h"
#include "LQVevOzevSlidableBroadcast.h"
#include "LQVevOzevStyle.h"
#include "LQWebViewController.h"
#include "Label.h"
#include "NavigationController.h"
#include "Screen.h"
#include "ScrollView.h"

#include <array>

namespace
{
// The segment bar has four items; the fifth page is the welfare list, reached by its own button.
constexpr int kPageCount = 5;
// Length of the inner pager's slide in selectSegment.
constexpr qint64 kSwitchMs = 350;
constexpr qreal kNearbyCellHeightInc = 20;
constexpr int kWebFromBanner = 7;

// The one shared instance: what is written here is also seen by the tables, which compare its type
// with their own.
LQHttpParamsModel &params()
{
    return LQHttpParamsModel::shareHttpParams();
}
} // namespace

LQVevOzevHomeViewController::LQVevOzevHomeViewController()
{
    setTitle(QStringLiteral("直播"));
}

LQVevOzevHomeViewController::~LQVevOzevHomeViewController()
{
    // The pager may outlive the screen inside a view tree still being torn down.
    if (m_scrView)
        m_scrView->setDelegate(nullptr);
}

void LQVevOzevHomeViewController::viewDidLoad()
{
    LQBaseViewController::viewDidLoad();
    m_selectIndex = Hot;
    // The shared parameters are set before initNav, which builds the lists and already asks for
    // the hot one, and before updateBannerData, which does nothing unless the type is Hot.
    params().page = 1;
    params().type = LQHttpParamsModel::Hot;
    params().area = 0;
    m_isAutoReload = false;
    // Marks the first appearance; viewWillAppear tests and clears it.
    m_isAlloc = true;
    // A snapshot used while building the screen. Later changes go through followReviewState, which
    // reads the stored value again.
    m_statu = isReviewMode();
    initNav();
    observeNotification(
        QStringLiteral("VevOzevStartLive"), [this](const LQNotification &) { startLive(); });
    // Sent by a table a moment after recommended anchors were followed.
    observeNotification(QStringLiteral("FocuseVevOzevRefresh"),
        [this](const LQNotification &) { focuseRefresh(); });
    // The review state may come after the banner list (on a first launch it
    // starts on): the banner takes its height from the state now known.
    observeNotification(
        QStringLiteral("AppStoreReviewStatusUpdate"), [this](const LQNotification &) {
            placeBanner();
            followReviewState();
        });
    m_cycleSchedule.start();
    // Page size for loadData; the lists' own loadFirstPage does not use it.
    m_pageSize = LQRoomListSource::kFirstPageSize;
    initTitleView(m_statu);
    initSegmentView();
    // Asked last, so the hot table that carries the banner exists whenever the answer comes.
    updateBannerData();
}

void LQVevOzevHomeViewController::initNav()
{
    auto startButton = std::make_shared<LQButton>(QRectF(0, 0, 35, 40), ui::Button::Type::System);
    startButton->setTitle(QStringLiteral("开播"));
    startButton->setTitleColor(Qt::white);
    startButton->titleLabel()->setFont(ui::Font::system(15, ui::Font::Weight::Light));
    startButton->addTarget(ui::Control::TouchUpInside, [this](ui::Control &) { startLive(); });
    addRightNavigationButtonWithArray({ startButton });
    initBackgroundScrollView();
    // In review mode no broadcast line is made and m_slideBroadcast stays null, which is why its
    // other uses test it first.
    if (m_statu)
        return;
    m_slideBroadcast = std::make_unique<LQVevOzevSlidableBroadcast>();
    const QRectF bounds = ui::Screen::main().bounds();
    m_slideBroadcast->slidableBroadcastPasteToView(*view(),
        { 0, bounds.height() - LQVevOzevSlidableBroadcast::kLineHeight - kTabBarHeight,
            bounds.width(), LQVevOzevSlidableBroadcast::kLineHeight });
}

void LQVevOzevHomeViewController::initBackgroundScrollView()
{
    m_scrView = std::make_shared<ui::ScrollView>();
    m_scrView->setPagingEnabled(true);
    m_scrView->setBounces(false);
    m_scrView->setShowsHorizontalScrollIndicator(false);
    m_scrView->setShowsVerticalScrollIndicator(false);
    m_scrView->setScrollsToTop(false);
    m_scrView->setDelegate(this);
    // Review mode locks the pager on the lists page, matching the single title.
    m_scrView->setScrollEnabled(!m_statu);
    view()->addSubview(m_scrView);
    m_bgroundView = std::make_shared<ui::View>();
    m_scrView->addSubview(m_bgroundView);
    initHomePageScrollView();
    // An empty placeholder for the second page until setBoardView puts the real one in its place.
    m_boardView = std::make_shared<ui::View>();
    m_scrView->addSubview(m_boardView);
}

// A first launch builds the screen in review mode (the launch default) before
// the service says otherwise: the titles and the pager follow the answer.
void LQVevOzevHomeViewController::followReviewState()
{
    const bool review = isReviewMode();
    // The notification can repeat the same state; the titles are rebuilt only when it differs from
    // the one they were built for.
    if (review == m_titleIsReview)
        return;
    m_scrView->setScrollEnabled(!review);
    // With one title and a locked pager there would be no way back from the boards, so the lists
    // page is brought up first.
    if (review) {
        m_scrView->setContentOffset({ 0, 0 });
        m_isBoardPage = false;
        handOverScrollToTop(false);
    }
    initTitleView(review);
    if (titleViewChanged)
        titleViewChanged();
}

void LQVevOzevHomeViewController::initTitleView(bool review)
{
    // Remembered for followReviewState, which compares it with the state now stored.
    m_titleIsReview = review;
    m_titleview = LQTitleView::initTitleViewWithArray(review
            ? QStringList { QStringLiteral("直播") }
            : QStringList { QStringLiteral("直播"), QStringLiteral("榜单") });
    navigationItem().setTitleView(m_titleview);
    m_titleview->titleViewClickBlock = [this](qint64 index) { titleTapped(int(index)); };
}

void LQVevOzevHomeViewController::setBoardView(std::shared_ptr<LQVevOzevBoardsPage> page)
{
    if (!page)
        return;
    // The new page takes over the old frame, so it is in place without waiting for another layout
    // pass.
    const QRectF frame = m_boardView->frame();
    m_boardView->removeFromSuperview();
    // Two pointers to the same page: m_boardsPage for its own methods, m_boardView as the plain
    // view that layout moves. The copy comes first because the next line empties page.
    m_boardsPage = page;
    m_boardView = std::move(page);
    m_boardView->setFrame(frame);
    m_scrView->addSubview(m_boardView);
}

void LQVevOzevHomeViewController::setBoardsPageMaker(BoardsPageMaker make)
{
    // Only stored here; the page is built when the boards are first tapped or dragged into view.
    m_makeBoardsPage = std::move(make);
}

// True only when this very call made the page, which lets titleTapped skip a second load.
bool LQVevOzevHomeViewController::makeBoardsPage()
{
    if (m_boardsPage || !m_makeBoardsPage)
        return false;
    // The maker is emptied before it runs, so it runs once at most, even if building the page
    // leads back here. A null page is ignored by setBoardView, and the result is then false.
    setBoardView(std::exchange(m_makeBoardsPage, {})());
    return m_boardsPage != nullptr;
}

// Gives the scroll-to-top flag to at most one of the current table and the two board tables.
// Before the boards page exists only the current table is changed.
void LQVevOzevHomeViewController::handOverScrollToTop(bool toBoards)
{
    m_tableView->setScrollsToTop(!toBoards);
    if (!m_boardsPage)
        return;
    // Board index 1 stands for tableView(); with another index the flag goes to
    // richMenTableView().
    const bool charm = m_boardsPage->selectedIndex() == 1;
    m_boardsPage->tableView().setScrollsToTop(toBoards && charm);
    m_boardsPage->richMenTableView().setScrollsToTop(toBoards && !charm);
}

void LQVevOzevHomeViewController::titleTapped(int index)
{
    const qreal w = m_scrView->bounds().width();
    // Both titles share one delayed reload, so tapping quickly from one to the other runs only the
    // last.
    m_titleReload.cancel();
    // The delayed callbacks test this token before touching any member, as the screen may be gone
    // by then.
    const auto alive = m_guard.token();
    // A page made now loads by itself.
    const bool madeNow = index == 1 && makeBoardsPage();
    // Only a tap from the lists page reloads the boards; a swipe does not.
    if (index == 1 && m_scrView->contentOffset().x() < w && m_boardsPage && !madeNow)
        m_titleReload = platform::RunLoop::main().after(kTitleReloadMs, [this, alive] {
            if (alive && m_boardsPage)
                m_boardsPage->reloadData();
        });
    if (auto *empty = m_tableView->emptyView())
        empty->removeFromSuperview();
    // The offset test above has to come before this call, since it needs to know which page the
    // tap came from.
    m_scrView->setContentOffset({ w * index, 0 }, true);
    m_isBoardPage = index != 0;
    handOverScrollToTop(m_isBoardPage);
    if (m_isBoardPage)
        return;
    // Going back to the lists drops any area set earlier, before the delayed reload asks for page
    // 1.
    params().area = 0;
    m_titleReload = platform::RunLoop::main().after(kTitleReloadMs, [this, alive] {
        if (alive)
            reloadListOnShow();
    });
}

// Goes by m_selectIndex because m_tableView does not follow the two grids: while Latest or Nearby
// is shown it still points at the last table.
void LQVevOzevHomeViewController::reloadListOnShow()
{
    // The list on show, grid or table, from its first page.
    switch (m_selectIndex) {
    case Latest:
        m_lastedCollectionView->loadFirstPage();
        break;
    case Nearby:
        m_nearbyCollectionView->loadFirstPage();
        break;
    // Hot, followed and welfare are all tables, and m_tableView was pointed at the right one when
    // it was chosen.
    default:
        m_tableView->loadFirstPage();
        break;
    }
}

// The delegate is set before the title and the segment bar are built, so both are tested for null
// before use.
void LQVevOzevHomeViewController::scrollViewDidScroll(ui::ScrollView &scrollView)
{
    // The segment bar travels with the lists page; the title follows the nearest page.
    if (!m_segView || !m_titleview)
        return;
    const qreal x = scrollView.contentOffset().x();
    // The first point of a drag already uncovers the boards, so the page is made now and not at
    // the end of the swipe.
    if (x > 0 && &scrollView == m_scrView.get())
        makeBoardsPage();
    // The bar is a child of the screen's view and not of the pager, so it is moved by hand: at
    // offset 100 it stands at -100.
    m_segView->setFrame(QRectF(QPointF(-x, m_segView->frame().y()), m_segView->frame().size()));
    const qreal w = scrollView.bounds().width();
    // Adding a half before the cut rounds to the nearest page. At width 375, offset 150 gives 0.9
    // and title 0, offset 200 gives 1.03 and title 1. A zero width, as before layout, is skipped.
    if (w > 0)
        m_titleview->setSelectedTitleViewButton(qint64(x / w + 0.5));
}

void LQVevOzevHomeViewController::scrollViewDidEndDecelerating(ui::ScrollView &)
{
    // A swipe settles here, whereas a title tap hands the flag over itself. The selected title was
    // kept up to date during the scroll.
    handOverScrollToTop(m_titleview && m_titleview->selectedIndex() != 0);
}

void LQVevOzevHomeViewController::initHomePageScrollView()
{
    m_homePageScrollView = std::make_shared<ui::ScrollView>();
    m_homePageScrollView->setPagingEnabled(true);
    m_homePageScrollView->setBounces(false);
    // No dragging between lists: pages change through selectSegment, which keeps the shared type
    // in step with the page shown.
    m_homePageScrollView->setScrollEnabled(false);
    m_homePageScrollView->setShowsVerticalScrollIndicator(false);
    m_homePageScrollView->setShowsHorizontalScrollIndicator(false);
    m_bgroundView->addSubview(m_homePageScrollView);

    // The lists start with empty frames and get their size in viewDidLayoutSubviews.
    m_hotTableView = std::make_shared<LQVevOzevHomeTableView>(
        QRectF(), LQRoomListSource::make(LQHttpParamsModel::Hot));
    m_lastedCollectionView = std::make_shared<LQVevOzevCollectionView>(
        QRectF(), LQRoomListSource::make(LQHttpParamsModel::Latest));
    m_nearbyCollectionView = std::make_shared<LQVevOzevCollectionView>(
        QRectF(), LQRoomListSource::make(LQHttpParamsModel::Nearby), kNearbyCellHeightInc);
    m_focuseTableView = std::make_shared<LQVevOzevHomeTableView>(
        QRectF(), LQRoomListSource::make(LQHttpParamsModel::Followed));
    m_fuliTableView = std::make_shared<LQVevOzevHomeTableView>(
        QRectF(), LQRoomListSource::make(LQHttpParamsModel::Welfare));
    for (LQVevOzevHomeTableView *table :
        { m_hotTableView.get(), m_focuseTableView.get(), m_fuliTableView.get() }) {
        table->startLiveBlock = [this] { startLive(); };
        // Any of the three tables may report the welfare state, and the one button follows the
        // latest report.
        table->isShowFuliBlock = [this](bool isOpen) { m_fuliBtn->setHidden(!isOpen); };
    }
    for (const ui::View::Ptr &page : std::initializer_list<ui::View::Ptr> { m_hotTableView,
             m_lastedCollectionView, m_nearbyCollectionView, m_focuseTableView, m_fuliTableView })
        m_homePageScrollView->addSubview(page);
    // A plain pointer that owns nothing; the shared members keep the tables alive. It is set here
    // and not cleared afterwards, so the other methods use it without a null test.
    m_tableView = m_hotTableView.get();
    // Cached rows fill the table while the first page is on its way.
    m_hotTableView->showCachedRows();
    m_hotTableView->loadFirstPage();
}

void LQVevOzevHomeViewController::initSegmentView()
{
    // The order of the titles has to match the order of the inner pages, because the item index is
    // used directly as the page number.
    m_segView = std::make_shared<LQSegmentControlView>(
        QRectF(0, 0, ui::Screen::main().bounds().width(), kSegmentHeight),
        QStringList { QStringLiteral("热门"), QStringLiteral("最新"), QStringLiteral("附近"),
            QStringLiteral("关注") });
    m_segView->setBackgroundColor(Qt::white);
    m_segView->setItemTitleColor(LQVevOzevStyle::kSelectedTitle, ui::Control::Selected);
    m_segView->setRightButtonImage(LQThemeImageCenter::sharedCenter().searchImage_normal());
    m_segView->SELECTITEMBLOCK = [this](qint64 index) { selectSegment(int(index)); };
    view()->addSubview(m_segView);
    // The welfare list has no segment; its button shows while the server opens it.
    auto fuli = std::make_shared<LQButton>(QRectF(), ui::Button::Type::Custom);
    fuli->setTitle(QStringLiteral("福利"));
    fuli->setTitleColor(Qt::black);
    fuli->addTarget(ui::Control::TouchUpInside, [this](ui::Control &) { selectSegment(Welfare); });
    fuli->setHidden(true);
    m_fuliBtn = fuli;
    // As a child of the bar, the button travels with it during a swipe.
    m_segView->addSubview(m_fuliBtn);
}

void LQVevOzevHomeViewController::viewDidLayoutSubviews()
{
    LQBaseViewController::viewDidLayoutSubviews();
    const QRectF bounds = view()->bounds();
    const qreal w = bounds.width();
    // What is left between the segment bar and the tab bar.
    const qreal listHeight = bounds.height() - kSegmentHeight - kTabBarHeight;
    m_scrView->setFrame(bounds);
    m_scrView->setContentSize({ 2 * w, bounds.height() });
    m_bgroundView->setFrame({ 0, 0, w, bounds.height() });
    m_boardView->setFrame({ w, 0, w, bounds.height() - kTabBarHeight });
    // Uses the current offset, so a layout pass during a swipe or on the boards page does not pull
    // the bar back into view.
    m_segView->setFrame({ -m_scrView->contentOffset().x(), 0, w, kSegmentHeight });
    m_fuliBtn->setFrame({ w - 90, 0, 40, kSegmentHeight });
    m_homePageScrollView->setFrame({ 0, kSegmentHeight, w, listHeight });
    m_homePageScrollView->setContentSize({ kPageCount * w, listHeight });
    // Same order as the segment indexes, with welfare last; m_selectIndex counts in this order.
    const std::array<ui::View *, kPageCount> pages { m_hotTableView.get(),
        m_lastedCollectionView.get(), m_nearbyCollectionView.get(), m_focuseTableView.get(),
        m_fuliTableView.get() };
    for (int i = 0; i < kPageCount; ++i)
        pages[size_t(i)]->setFrame({ i * w, 0, w, listHeight });
    // A page's offset depends on the width, so it is computed again; after a width change the old
    // offset would show parts of two lists.
    m_homePageScrollView->setContentOffset({ w * m_selectIndex, 0 });
    if (m_slideBroadcast)
        m_slideBroadcast->messageView()->setFrame(
            { 0, bounds.height() - LQVevOzevSlidableBroadcast::kLineHeight - kTabBarHeight, w,
                LQVevOzevSlidableBroadcast::kLineHeight });
}

void LQVevOzevHomeViewController::viewWillAppear(bool animated)
{
    LQBaseViewController::viewWillAppear(animated);
    if (m_banner)
        m_banner->lastGestureTag = -1;
    // Reloads run only while the screen is shown; viewWillDisappear cancels them.
    m_refreshTimer = platform::RunLoop::main().every(kRefreshMs, [this] { timerLoadData(); });
    // Skipped on the first appearance. Later ones register again because viewWillDisappear removed
    // the registration.
    if (!m_isAlloc && m_slideBroadcast)
        m_slideBroadcast->registerBroadcastNotifaction();
    m_isAlloc = false;
    // A height of zero means there is no banner to show, as in placeBanner.
    if (params().type == LQHttpParamsModel::Hot && m_banner && m_banner->frame().height() > 0)
        m_hotTableView->setTableHeaderView(m_banner);
    if (m_slideBroadcast)
        view()->addSubview(m_slideBroadcast->messageView());
    // Read at each appearance: the service may switch review mode on meanwhile.
    if (isReviewMode())
        reloadListOnShow();
}

// Reads the stored value at each call, unlike m_statu, which keeps what was true in viewDidLoad.
bool LQVevOzevHomeViewController::isReviewMode()
{
    return LQUserDefaultsStore::readUserDefaultsWithKey(QStringLiteral("AppStoreReviewStatus"))
        .toBool();
}

void LQVevOzevHomeViewController::viewWillDisappear(bool animated)
{
    LQBaseViewController::viewWillDisappear(animated);
    m_refreshTimer.cancel();
    if (m_slideBroadcast) {
        m_slideBroadcast->removeBroadcastNotifaction();
        m_slideBroadcast->messageView()->setAlpha(0);
    }
}

void LQVevOzevHomeViewController::updateBannerData()
{
    // The banner belongs to the hot list alone, so for another type nothing is requested.
    if (params().type != LQHttpParamsModel::Hot)
        return;
    const auto alive = m_guard.token();
    LQCommonCacheOperate::getUpdateBannerWithType(
        2,
        [this, alive](const LQModelArray &list) {
            if (!alive)
                return;
            QList<std::shared_ptr<LQBannerDataModel>> banners;
            for (const auto &model : list) {
                // Entries of another model type are left out.
                if (auto banner = std::dynamic_pointer_cast<LQBannerDataModel>(model))
                    banners << banner;
            }
            m_banner = std::make_shared<LQBannerView>();
            m_banner->setDatas(banners);
            m_banner->tapGestureBlock = [this](const QString &url, const QString &imgurl,
                                            int opentype) { bannerTapped(url, imgurl, opentype); };
            placeBanner();
        },
        // Without a banner the lists go on; no second set of lists is built.
        [this, alive](const QString &msg, int) {
            // The message is shown only while the view is in a window, so a late failure does not
            // pop up over another screen. viewIfLoaded avoids loading the view just for this test.
            if (alive && viewIfLoaded() && viewIfLoaded()->window())
                LQDialogView::showDialog(msg);
        });
}

void LQVevOzevHomeViewController::placeBanner()
{
    if (!m_banner)
        return;
    // Runs before the type test, so the height is current even when another list is shown;
    // viewWillAppear may then put the banner in place.
    m_banner->getBannerData();
    if (params().type != LQHttpParamsModel::Hot)
        return;
    const bool shown = m_banner->frame().height() > 0;
    // When the height is zero the header is taken off only if it is this banner, so a different
    // header view stays.
    if (shown)
        m_hotTableView->setTableHeaderView(m_banner);
    else if (m_hotTableView->tableHeaderView() == m_banner.get())
        m_hotTableView->setTableHeaderView(nullptr);
}

void LQVevOzevHomeViewController::bannerTapped(
    const QString &url, const QString &imgurl, int opentype)
{
    // The type decides how url is read: a room id for 1, the zone to open for 2, a web address for
    // 3. Other values do nothing.
    switch (opentype) {
    case 1:
        LQRouter::openLiveRoom({ .roomId = url, .imageUrl = imgurl });
        break;
    case 2:
        LQRouter::openZone(url);
        break;
    case 3: {
        auto *nav = navigationController();
        // Without a navigation controller there is nowhere to push the page, so the tap is
        // dropped.
        if (!nav)
            break;
        auto web = std::make_shared<LQWebViewController>();
        web->setWebUrlString(url);
        web->setShouldShowShareBtn(true);
        web->setFrom(kWebFromBanner);
        nav->pushViewController(web, true);
        break;
    }
    default:
        break;
    }
}

void LQVevOzevHomeViewController::selectSegment(int index)
{
    // Stops the headers while m_tableView still points at the table being left; otherwise its
    // spinner could go on turning out of sight.
    for (LQRefreshHeader *header : { &m_tableView->header(), &m_nearbyCollectionView->header(),
             &m_lastedCollectionView->header() })
        header->endRefreshing();
    // The search button reports through the same callback as the segments. It returns before any
    // list state changes, so the current list stays as it was.
    if (index == int(LQSegmentControlView::kRightButtonIndex)) {
        // The search's empty result comes back here for the hot list.
        const std::weak_ptr<ui::ViewController> self = weak_from_this();
        LQRouter::openOnlineSearch([self] {
            if (const auto home
                = std::static_pointer_cast<LQVevOzevHomeViewController>(self.lock()))
                home->goBackToHomePageWithIndex(0);
        });
        return;
    }
    params().page = 1;
    // Resets the table being left. The followed case below sets its mixed layout again before
    // showing rows.
    m_tableView->cellType = LQVevOzevHomeTableView::Cards;
    if (auto *empty = m_tableView->emptyView())
        empty->removeFromSuperview();
    m_selectIndex = index;
    m_pageSize = LQRoomListSource::kFirstPageSize;
    switch (index) {
    case Hot:
        params().type = LQHttpParamsModel::Hot;
        m_hotTableView->loadFirstPage();
        m_tableView = m_hotTableView.get();
        break;
    case Latest:
        params().type = LQHttpParamsModel::Latest;
        // The cache is used only for an empty grid, so rows already loaded are not replaced by
        // stored ones.
        if (m_lastedCollectionView->source().list().rooms().isEmpty())
            m_lastedCollectionView->showCachedRows();
        m_lastedCollectionView->loadFirstPage();
        break;
    case Nearby:
        params().type = LQHttpParamsModel::Nearby;
        // No callbacks are passed and the load below does not wait for the position.
        LQCommonHttpRequest::getLoactionWithSuccess(nullptr, nullptr);
        m_nearbyCollectionView->showCachedRows();
        m_nearbyCollectionView->loadFirstPage();
        break;
    case Followed:
        params().type = LQHttpParamsModel::Followed;
        // Set before any rows are shown, because cell classes and heights are both chosen from it.
        m_focuseTableView->cellType = LQVevOzevHomeTableView::LiveCardsThenRows;
        m_focuseTableView->showCachedRows();
        m_focuseTableView->loadFirstPage();
        // From here the empty view, the header and scroll-to-top act on this table. The grid cases
        // leave the pointer alone.
        m_tableView = m_focuseTableView.get();
        break;
    case Welfare:
        params().type = LQHttpParamsModel::Welfare;
        m_fuliTableView->loadFirstPage();
        m_tableView = m_fuliTableView.get();
        break;
    default:
        return;
    }
    // At width 375, index 3 slides to offset 1125.
    const qreal w = m_homePageScrollView->bounds().width();
    m_homePageScrollView->setContentOffset({ w * index, 0 }, true, kSwitchMs);
}

void LQVevOzevHomeViewController::goBackToHomePageWithIndex(int index)
{
    params().page = 1;
    // selectSegment resets the page but not the area or the data key, so they are cleared here
    // before the item is selected.
    params().area = 0;
    params().dataKey = QStringLiteral("");
    m_segView->setSelectedItem(index);
}

void LQVevOzevHomeViewController::loadData()
{
    // The flag works once: the timer sets it to force page 1, and it is cleared at once so the
    // next call uses the shared page again.
    const int page = m_isAutoReload ? 1 : params().page;
    m_isAutoReload = false;
    // The list on show reloads itself; a grid shown after a table no longer reloads that table.
    switch (params().type) {
    // Calls the source directly instead of loadFirstPage, so that m_pageSize applies and the
    // footer's state is left alone.
    case LQHttpParamsModel::Followed:
        m_focuseTableView->source().load(page, m_pageSize, QStringLiteral(""));
        break;
    case LQHttpParamsModel::Hot:
        m_hotTableView->source().load(page, m_pageSize, QStringLiteral(""));
        break;
    // The data key goes along only beyond page 1; a first page starts with an empty one. The
    // nearby list does the same.
    case LQHttpParamsModel::Latest:
        m_lastedCollectionView->source().load(
            page, m_pageSize, page > 1 ? params().dataKey : QStringLiteral(""));
        break;
    case LQHttpParamsModel::Nearby:
        m_nearbyCollectionView->source().load(
            page, m_pageSize, page > 1 ? params().dataKey : QStringLiteral(""));
        break;
    default:
        break; // the welfare list reloads by its pull only
    }
}

void LQVevOzevHomeViewController::timerLoadData()
{
    // With page 3 reached, loadData asks for page 1 at three times the first page size. The shared
    // page is left at 3 here. The nearby list is reloaded at a single page's size.
    m_isAutoReload = true;
    // One page as long as everything shown so far, so the list keeps its length.
    m_pageSize = params().type == LQHttpParamsModel::Nearby
        ? LQRoomListSource::kFirstPageSize
        : params().page * LQRoomListSource::kFirstPageSize;
    loadData();
}

void LQVevOzevHomeViewController::focuseRefresh()
{
    // Taken before the page is reset; the other way round the size would come out as one page
    // however many were shown.
    m_pageSize = params().page * LQRoomListSource::kFirstPageSize;
    params().page = 1;
    loadData();
}

// Shared by the navigation button, the tables' empty text and the VevOzevStartLive notification.
void LQVevOzevHomeViewController::startLive()
{
    LQRouter::startPushLive();
}
