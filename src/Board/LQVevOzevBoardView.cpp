/*
 * Holds three ranking pages side by side in a pager, under a bar with their tabs and the user's
 * own rank. A tab tap reloads its page, takes over the rank that the page holds and slides the
 * pager; the scroll callback then moves the tab highlight, so the highlight follows the pager's
 * position and not the tap. Ranks that load later come back through rankArrived and count only for
 * the page on show. A tap on the rank label either scrolls the current list to the user or hands
 * over to the owner, depending on tab, board type and rank.
 */
#include "LQVevOzevBoardView.h"

#include "LQBoardStyle.h"
#include "LQBoardTypes.h"
#include "LQVevOzevRichBoardView.h"

#include "AnimationTarget.h"
#include "AttributedString.h"
#include "Button.h"
#include "Font.h"
#include "KeyframeAnimation.h"
#include "Label.h"
#include "LayerAnimator.h"
#include "ScrollView.h"
#include "TableView.h"
#include "TapGestureRecognizer.h"
#include "TimingFunction.h"
#include "ViewAnimation.h"

namespace
{
// The board types the two user pages are created with.
constexpr int kPageCharmBoard = 14;
constexpr int kPageRichBoard = 4;
constexpr int kPageNearRankLimit = 30;
constexpr qreal kPageIndicatorWidth = 33;
constexpr qreal kPageIndicatorHeight = 3;
constexpr qreal kPageLabelRightGap = 4;
constexpr qreal kPageBounceSec = 1;
constexpr qreal kPageSpringSec = 0.5;
constexpr qreal kPageSpringDamping = 0.8;
constexpr qreal kPagePagerVelocity = 0.5;
constexpr qreal kPageIndicatorVelocity = 0.8;
const QColor kPageRankTitle(0x33, 0x33, 0x33);
const QColor kPageBarShadow = QColor::fromRgbF(0.5, 0.5, 0.5, 0.1);

// The tab buttons' tags, in bar order.
constexpr int kPageTabTags[]
    = { LQVevOzevBoardView::Charm, LQVevOzevBoardView::Rich, LQVevOzevBoardView::Family };

bool isNoRank(const QString &rank)
{
    // Anything that does not convert to a number counts as no rank, so empty text and placeholder
    // words are covered as well as "0".
    return rank.toInt() == 0;
}
} // namespace

LQVevOzevBoardView::LQVevOzevBoardView(const QRectF &frame)
    : LQVevOzevBoardsPage(frame)
{
    setBackgroundColor(Qt::white);
    // The order matters: showRank writes to the label made with the title bar, and selectTab needs
    // the tabs and the indicator.
    setupTitleView();
    setupPager();
    showRank(LQBoardStyle::kNoRank);
    // This index counts from 1, unlike the page numbers given to selectTab, which count from 0.
    m_selectedIndex = 1;
    selectTab(0);
}

LQVevOzevBoardView::~LQVevOzevBoardView()
{
    // The board, family and timer callbacks were bound through this guard and use this view, so it
    // is ended before the members go. The pager holds this view as its delegate and is detached
    // for the same reason.
    m_guard.end();
    m_scrollView->setDelegate(nullptr);
}

void LQVevOzevBoardView::setupTitleView()
{
    m_titleView = std::make_shared<ui::View>(QRectF(0, 0, bounds().width(), kBarHeight));
    m_titleView->setBackgroundColor(Qt::white);
    m_titleView->setShadow(kPageBarShadow, 1, 1, { 0, 1 });
    for (int i = 0; i < int(m_tabs.size()); ++i) {
        auto tab = std::make_shared<ui::Button>();
        tab->setTitle(m_btnArr.at(i));
        tab->titleLabel()->setFont(ui::Font::system(16));
        tab->setTitleColor(Qt::black);
        tab->setTitleColor(LQBoardStyle::kDark, ui::Control::Selected);
        tab->setTag(kPageTabTags[i]);
        tab->addTarget(ui::Control::TouchUpInside,
            [this](ui::Control &control) { onClickTypeBtn(static_cast<ui::Button &>(control)); });
        m_tabs[size_t(i)] = tab;
        m_titleView->addSubview(tab);
    }
    m_indicator = std::make_shared<ui::View>(
        QRectF(0, kBarHeight - kPageIndicatorHeight, kPageIndicatorWidth, kPageIndicatorHeight));
    m_indicator->setBackgroundColor(LQBoardStyle::kDark);
    m_titleView->addSubview(m_indicator);
    m_myRankLabel = std::make_shared<ui::Label>();
    m_myRankLabel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_myRankLabel->setUserInteractionEnabled(true);
    m_myRankLabel->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>(
        [this](ui::GestureRecognizer &) { onClickMyRankBtn(); }));
    m_titleView->addSubview(m_myRankLabel);
    addSubview(m_titleView);
}

void LQVevOzevBoardView::setupPager()
{
    m_scrollView = std::make_shared<ui::ScrollView>(
        QRectF(0, kBarHeight, bounds().width(), bounds().height() - kBarHeight));
    m_scrollView->setPagingEnabled(true);
    // Fingers cannot drag the pager; pages change through setContentOffset in the tab handler and
    // in reloadData.
    m_scrollView->setScrollEnabled(false);
    m_scrollView->setBounces(false);
    m_scrollView->setScrollsToTop(false);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setDelegate(this);
    addSubview(m_scrollView);
    m_popularityBoardView = makeBoard(kPageCharmBoard, 0);
    m_richBoardView = makeBoard(kPageRichBoard, 1);
    // The family page comes from a slot that may supply no view, table or reload function, so each
    // is tested before use.
    m_family = LQBoardSlots::makeFamilyBoard(
        QRectF(2 * bounds().width(), 0, bounds().width(), m_scrollView->bounds().height()),
        m_guard.bind([this](const QString &fid, const QString &name, bool lastWeek) {
            if (onClickFamily)
                onClickFamily(fid, name, lastWeek);
        }));
    if (m_family.table)
        m_family.table->setScrollsToTop(false);
    if (m_family.view)
        m_scrollView->addSubview(m_family.view);
    m_type = Charm;
    setNeedsLayout();
}

std::shared_ptr<LQVevOzevRichBoardView> LQVevOzevBoardView::makeBoard(int boardType, int page)
{
    // Needs the pager to exist already, both for the page height and as the parent of the board.
    const qreal w = bounds().width();
    auto board = std::make_shared<LQVevOzevRichBoardView>(
        QRectF(page * w, 0, w, m_scrollView->bounds().height()), boardType);
    board->tableView().setScrollsToTop(false);
    // The page number travels with the callback, so a late answer can be matched against the page
    // then on show.
    board->didLoadMyRank
        = m_guard.bind([this, page](const QString &rank) { rankArrived(page, rank); });
    board->clickHandler = m_guard.bind([this](const QString &uid) {
        if (onClickUser)
            onClickUser(uid);
    });
    m_scrollView->addSubview(board);
    return board;
}

ui::ScrollView &LQVevOzevBoardView::tableView() const
{
    return m_popularityBoardView->tableView();
}

ui::ScrollView &LQVevOzevBoardView::richMenTableView() const
{
    return m_richBoardView->tableView();
}

ui::Button &LQVevOzevBoardView::tabButton(Kind kind) const
{
    for (const auto &tab : m_tabs) {
        if (tab->tag() == kind)
            return *tab;
    }
    // A kind that no tab carries falls back to the first tab, since a reference has to be
    // returned.
    return *m_tabs[0];
}

qreal LQVevOzevBoardView::pagerWidth() const
{
    return m_scrollView->bounds().width();
}

// A board's rank shows only while its page is on show; the label takes it
// from the list again when its tab is tapped.
void LQVevOzevBoardView::rankArrived(int page, const QString &rank)
{
    // The match is exact: at a width of 375 the rich board's rank is accepted at offset 375 and
    // not partway through a slide.
    if (m_scrollView->contentOffset().x() != page * pagerWidth())
        return;
    showRank(rank == QLatin1String("0") ? LQBoardStyle::kNoRank : rank);
}

void LQVevOzevBoardView::showRank(const QString &rank)
{
    m_myRank = rank;
    QString shown = rank;
    // An empty rank is displayed as the placeholder but stored as "0", so the label's tap handler
    // treats it as unranked.
    if (rank.isEmpty()) {
        shown = LQBoardStyle::kNoRank;
        m_myRank = QStringLiteral("0");
    }
    ui::AttributedString text(
        QStringLiteral("我:"), { .font = ui::Font::system(12), .foregroundColor = kPageRankTitle });
    // The placeholder is set at size 12 and a real rank at 14, so a number stands out from the
    // prefix.
    text.append(shown,
        { .font = LQBoardStyle::georgia(shown == LQBoardStyle::kNoRank ? 12 : 14),
            .foregroundColor = LQBoardStyle::kDark });
    m_myRankLabel->setAttributedText(text);
}

void LQVevOzevBoardView::reloadData()
{
    m_popularityBoardView->reloadData();
    m_type = Charm;
    // This is the rank the board holds right now; one that loads later arrives through
    // rankArrived.
    const QString rank = m_popularityBoardView->myRank();
    showRank(rank == QLatin1String("0") ? LQBoardStyle::kNoRank : rank);
    m_scrollView->setContentOffset({ 0, 0 });
}

void LQVevOzevBoardView::onClickTypeBtn(ui::Button &button)
{
    // Runs before the tag is examined, so every tap bounces, even one on the tab already shown.
    auto bounce = std::make_shared<ui::KeyframeAnimation>("transform.scale");
    bounce->values = { 1.2, 0.8, 1.15, 0.85, 1.1, 0.9, 1.05, 0.95, 1.0 };
    bounce->durationSec = kPageBounceSec;
    bounce->timingFunction = ui::TimingFunction::named(ui::TimingFunction::Name::EaseOut);
    bounce->repeatCount = 1;
    ui::LayerAnimator::shared().add(button, bounce);
    const int tag = button.tag();
    if (tag > Family)
        return;
    // The starting values are those of the family tab, which has no rank of its own: page 2 and
    // the rank as it stands, with the label hidden.
    int page = 2;
    QString rank = m_myRank;
    m_myRankLabel->setHidden(tag == Family);
    if (tag == Charm) {
        m_selectedIndex = 1;
        page = 0;
        m_popularityBoardView->reloadData();
        tableView().setScrollsToTop(true);
        rank = m_popularityBoardView->myRank();
    } else if (tag == Rich) {
        m_selectedIndex = 2;
        page = 1;
        m_richBoardView->reloadData();
        richMenTableView().setScrollsToTop(true);
        rank = m_richBoardView->myRank();
    } else {
        m_selectedIndex = 3;
        if (m_family.reloadData)
            m_family.reloadData();
        if (m_family.table)
            m_family.table->setScrollsToTop(true);
    }
    m_type = tag;
    showRank(rank == QLatin1String("0") ? LQBoardStyle::kNoRank : rank);
    // Taken before the animation starts, so the slide has a fixed goal: page 2 at a width of 375
    // gives 750.
    const QPointF target(page * pagerWidth(), 0);
    ui::ViewAnimation::animateWithSpring(kPageSpringSec, 0, kPageSpringDamping, kPagePagerVelocity,
        ui::ViewAnimation::AllowUserInteraction,
        [this, target] { m_scrollView->setContentOffset(target); });
}

void LQVevOzevBoardView::onClickMyRankBtn()
{
    // The handler runs after the delay and reads tab, type and rank as they are then, not as they
    // were at the tap.
    m_myRankTimer = platform::RunLoop::main().after(
        kMyRankDelayMs, m_guard.bind([this] { myRankClickHandler(); }));
}

void LQVevOzevBoardView::myRankClickHandler()
{
    if (isNoRank(m_myRank))
        return;
    const int rank = m_myRank.toInt();
    const int charmType = m_popularityBoardView->type();
    // Charm type 12 scrolls within its own list whatever the rank, so it is settled before the
    // limit of 30 applies.
    if (m_type == Charm && charmType == 12)
        return m_popularityBoardView->scrollToMyRank();
    // Up to rank 30 the user is looked for in the list itself: the rich page scrolls for every
    // type, the charm page for type 11, while 13 and 14 do nothing.
    if (rank <= kPageNearRankLimit) {
        if (m_type == Rich)
            m_richBoardView->scrollToMyRank();
        else if (charmType == 11)
            m_popularityBoardView->scrollToMyRank();
        return;
    }
    // Beyond the limit the owner takes over, but not for types 2 to 4 or 12 to 14. Rank 45 on
    // charm type 11 calls onClickMyRank, provided the pager rests exactly on that page.
    const qreal x = m_scrollView->contentOffset().x();
    if (m_type == Rich) {
        const int richType = m_richBoardView->type();
        if (richType >= 2 && richType <= 4)
            return;
        if (x == pagerWidth() && onClickMyRank)
            onClickMyRank(Rich, m_richBoardView->dataKey());
    } else if (m_type == Charm) {
        if (charmType >= 12 && charmType <= 14)
            return;
        if (x == 0 && onClickMyRank)
            onClickMyRank(Charm, m_popularityBoardView->dataKey());
    }
}

void LQVevOzevBoardView::selectTab(int page)
{
    // Scrolling calls this again and again, so an unchanged page returns early and does not
    // restart the indicator's animation.
    if (page < 0 || page > 2 || page == m_shownTab)
        return;
    m_shownTab = page;
    for (int i = 0; i < int(m_tabs.size()); ++i)
        m_tabs[size_t(i)]->setSelected(i == page);
    const qreal centreX = m_tabs[size_t(page)]->frame().center().x();
    ui::ViewAnimation::animateWithSpring(kPageSpringSec, 0, kPageSpringDamping,
        kPageIndicatorVelocity, ui::ViewAnimation::AllowUserInteraction,
        [this, centreX] { m_indicator->setCenterX(centreX); });
}

void LQVevOzevBoardView::scrollViewDidScroll(ui::ScrollView &scrollView)
{
    const int width = int(scrollView.bounds().width());
    if (width <= 0)
        return;
    // Adding half a width rounds to the nearest page. At a width of 375, offset 187 gives 374 /
    // 375 = 0 and offset 188 gives 375 / 375 = 1. The width test above prevents a division by
    // zero.
    selectTab(int(scrollView.contentOffset().x() + width / 2.0) / width);
}

void LQVevOzevBoardView::layoutSubviews()
{
    const qreal w = bounds().width();
    m_titleView->setFrame({ 0, 0, w, kBarHeight });
    const qreal tabsX = (w - m_tabs.size() * kTabWidth) / 2;
    for (size_t i = 0; i < m_tabs.size(); ++i)
        m_tabs[i]->setFrame({ tabsX + i * kTabWidth, 0, kTabWidth, kBarHeight });
    // This is the right end of the centred tab strip, so the rank label gets the space from there
    // to the edge, less its gap.
    const qreal labelX = (w + m_tabs.size() * kTabWidth) / 2;
    m_myRankLabel->setFrame({ labelX, 0, w - kPageLabelRightGap - labelX, kBarHeight });
    // Set without animation because the tabs may just have moved; selectTab may also have run
    // before they had frames, as it does in the constructor. The lower bound of 0 keeps the index
    // valid while no tab is chosen.
    m_indicator->setCenterX(m_tabs[size_t(std::max(0, m_shownTab))]->frame().center().x());
    const qreal pagerHeight = bounds().height() - kBarHeight;
    m_scrollView->setFrame({ 0, kBarHeight, w, pagerHeight });
    m_scrollView->setContentSize({ 3 * w, pagerHeight });
    // The page starts below the navigation bar and ends at the tab bar: each
    // board fills its page of the pager down to the tab bar.
    m_popularityBoardView->setFrame({ 0, 0, w, pagerHeight });
    m_richBoardView->setFrame({ w, 0, w, pagerHeight });
    if (m_family.view)
        m_family.view->setFrame({ 2 * w, 0, w, pagerHeight });
    // The bar stays above the pager so that the pages do not cover the shadow along its lower
    // edge.
    bringSubviewToFront(m_titleView.get());
}
