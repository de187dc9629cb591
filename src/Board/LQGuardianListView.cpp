/*
 * Shows a paged ranking on a popup card, with the first three entries in the table's header and
 * the rest as rows. Opening the popup requests page 1 and the footer requests later pages; loaded
 * or failed takes the answer, and reloadTableViewData brings the podium, table and prompt in line
 * with m_dataModelArray. Table row r stands for array index r + 3, and taps on podium and rows
 * meet in onClickWithIndex as array indexes. Callbacks that may arrive late test a token of
 * m_guard before they touch the popup.
 */
#include "LQGuardianListView.h"

#include "LQBoardArticles.h"
#include "LQGuardianListCell.h"
#include "LQGuardianListHeaderView.h"

#include "Button.h"
#include "Font.h"
#include "LQBoardHttpHelper.h"
#include "LQDialogView.h"
#include "LQRefreshAutoFooter.h"
#include "LQWebViewController.h"
#include "Label.h"
#include "NavigationController.h"
#include "Screen.h"
#include "TableView.h"
#include "ViewAnimation.h"

namespace
{
// Scaling by 0 cannot be undone: the popup grows from a thousandth.
constexpr qreal kGuardianStartScale = 0.001;
// The card's margins within the popup. In a popup of 375 by 667 the card is 375 - 48 = 327 wide
// and 667 - 90 - 70 = 507 high.
constexpr qreal kGuardianCardInsetX = 24;
constexpr qreal kGuardianCardTop = 90;
constexpr qreal kGuardianCardBottom = 70;
constexpr qreal kGuardianTitleHeight = 44;
constexpr qreal kGuardianCloseSide = 44;
constexpr qreal kGuardianSeparatorInset = 16;
const QColor kGuardianCover(0, 0, 0, 102);
const QColor kGuardianCard(0x1E, 0x1F, 0x26, 240);
const QColor kGuardianCardBorder(255, 255, 255, 51);
const QColor kGuardianSeparator(0xDD, 0xDD, 0xDD, 26);
const QColor kGuardianFooterText(0x89, 0x89, 0x89);
} // namespace

LQGuardianListView::LQGuardianListView(const QRectF &frame)
    : ui::View(frame)
{
    initView();
}

// The guard ends first, so that a callback arriving from now on finds its token dead and leaves
// the popup alone. The table is then detached because it was given a plain pointer to this object,
// and a shared owner could keep the table alive longer.
LQGuardianListView::~LQGuardianListView()
{
    m_guard.end();
    m_tableView->setDataSource(nullptr);
    m_tableView->setDelegate(nullptr);
}

void LQGuardianListView::initView()
{
    setBackgroundColor(kGuardianCover);
    m_mainView = std::make_shared<ui::View>();
    m_mainView->setBackgroundColor(kGuardianCard);
    m_mainView->setBorderWidth(2);
    m_mainView->setBorderColor(kGuardianCardBorder);
    m_mainView->setCornerRadius(8);
    m_mainView->setClipsToBounds(true);
    addSubview(m_mainView);
    m_titleLabel = std::make_shared<ui::Label>();
    m_titleLabel->setText(QStringLiteral("贵人守护"));
    m_titleLabel->setTextColor(Qt::white);
    m_titleLabel->setFont(ui::Font::system(16));
    m_titleLabel->setTextAlignment(Qt::AlignCenter);
    m_mainView->addSubview(m_titleLabel);
    m_closeButton = ui::Button::create();
    m_closeButton->setTitle(QStringLiteral("✕"));
    m_closeButton->setTitleColor(Qt::white);
    m_closeButton->addTarget(
        ui::Control::TouchUpInside, [this](ui::Control &) { onBalckButtonAction(); });
    m_mainView->addSubview(m_closeButton);

    m_tableView = std::make_shared<ui::TableView>(QRectF(), ui::TableView::Style::Plain);
    m_tableView->setBackgroundColor(Qt::transparent);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->setTableFooterView(std::make_shared<ui::View>());
    m_tableView->setSeparatorStyle(ui::TableView::SeparatorStyle::SingleLine);
    m_tableView->setSeparatorColor(kGuardianSeparator);
    m_tableView->setSeparatorInset({ 0, kGuardianSeparatorInset, 0, kGuardianSeparatorInset });
    m_tableView->setShowsVerticalScrollIndicator(false);
    // cellForRowAtIndexPath casts dequeued cells to LQGuardianListCell without a check, so the
    // class registered under this identifier must stay that one or derive from it.
    m_tableView->registerClass<LQGuardianListCell>(
        QString::fromLatin1(LQGuardianListCell::kReuseId));
    m_mainView->addSubview(m_tableView);

    // The podium's width is taken from the bounds at construction, and layoutSubviews resizes the
    // card and the table but not the podium. The popup should therefore be created at its final
    // size.
    const QRectF card
        = QRectF(kGuardianCardInsetX, kGuardianCardTop, bounds().width() - 2 * kGuardianCardInsetX,
            bounds().height() - kGuardianCardTop - kGuardianCardBottom);
    m_headerView = std::make_shared<LQGuardianListHeaderView>(
        QRectF(0, 0, card.width(), LQGuardianListHeaderView::kHeight));
    auto holder = std::make_shared<ui::View>(m_headerView->frame());
    holder->addSubview(m_headerView);
    m_tableView->setTableHeaderView(holder);
    // Both closures below capture this together with a copy of the token and test the token first,
    // since the header and the footer are held by shared pointers and could outlive the popup.
    const auto alive = m_guard.token();
    m_headerView->clickBlock = [this, alive](int tag) {
        if (alive)
            onClickWithIndex(tag);
    };

    m_promptLabel = std::make_shared<ui::Label>();
    m_promptLabel->setTextColor(Qt::white);
    m_promptLabel->setFont(ui::Font::system(14));
    m_promptLabel->setTextAlignment(Qt::AlignCenter);
    m_promptLabel->setHidden(true);
    // Added after the table, so the prompt lies over it. It stays hidden until reloadTableViewData
    // finds the array empty.
    m_mainView->addSubview(m_promptLabel);

    // The footer needs no page number: loaded has already moved m_page on to the next page after a
    // full one.
    m_footer = std::make_shared<LQRefreshAutoFooter>([this, alive] {
        if (alive)
            getGuiRenGuardData();
    });
    m_footer->refreshingText = QString();
    m_footer->noMoreDataText = QString();
    m_footer->idleText = QString();
    m_tableView->addSubview(m_footer);
    m_footer->label().setFont(ui::Font::system(13, ui::Font::Weight::Light));
    m_footer->label().setTextColor(kGuardianFooterText);
}

// Only the card is placed in the popup's coordinates; the title, close button, table and prompt
// are relative to the card. The prompt starts at 44 + 300 / 2 = 194, halfway down the podium's
// area.
void LQGuardianListView::layoutSubviews()
{
    const QRectF card(kGuardianCardInsetX, kGuardianCardTop,
        bounds().width() - 2 * kGuardianCardInsetX,
        bounds().height() - kGuardianCardTop - kGuardianCardBottom);
    m_mainView->setFrame(card);
    m_titleLabel->setFrame({ 0, 0, card.width(), kGuardianTitleHeight });
    m_closeButton->setFrame(
        { card.width() - kGuardianCloseSide, 0, kGuardianCloseSide, kGuardianCloseSide });
    const QRectF list(0, kGuardianTitleHeight, card.width(), card.height() - kGuardianTitleHeight);
    m_tableView->setFrame(list);
    m_promptLabel->setFrame(
        { 0, kGuardianTitleHeight + LQGuardianListHeaderView::kHeight / 2, card.width(), 40 });
}

// Opens the popup over the given view and starts loading. The uid has to be set before this call,
// because the request reads it at once, and the popup must be owned by a shared_ptr for
// shared_from_this to work.
void LQGuardianListView::showViewWithSuperView(ui::View &superview)
{
    superview.addSubview(shared_from_this());
    // The layout is done at full size before the transform shrinks the popup, so the animation
    // only has to scale finished frames.
    layoutIfNeeded();
    setTransform(QTransform::fromScale(kGuardianStartScale, kGuardianStartScale));
    const auto alive = m_guard.token();
    ui::ViewAnimation::animate(kAnimationSec, [this, alive] {
        if (alive)
            setTransform(QTransform());
    });
    // Each opening starts again at page 1. Rows from an earlier opening stay visible until that
    // page arrives and replaces them.
    m_page = 1;
    // The request sets the loading text, and the reload after it reveals that text if there are no
    // rows yet.
    getGuiRenGuardData();
    reloadTableViewData();
}

// Shrinks the popup to about one point each way, for example by 1 / 375 across on a screen 375
// wide, and then removes it. The scale never reaches zero.
void LQGuardianListView::dismissView()
{
    const QSizeF screen = ui::Screen::main().bounds().size();
    // The completion holds only a weak pointer, so it does not prolong the popup's life and does
    // nothing if the popup is already gone.
    const auto self = std::weak_ptr<ui::View>(shared_from_this());
    ui::ViewAnimation::animate(
        kAnimationSec,
        [this, screen] {
            setTransform(QTransform::fromScale(1 / screen.width(), 1 / screen.height()));
        },
        [self](bool) {
            if (auto popup = self.lock())
                popup->removeFromSuperview();
        });
}

void LQGuardianListView::onBalckButtonAction()
{
    dismissView();
}

// Requests page m_page for the current uid and leaves m_page as it is; only a full answer moves it
// on, so a page that failed is asked for again next time. The loading text is visible only while
// the prompt is, that is, with an empty array.
void LQGuardianListView::getGuiRenGuardData()
{
    m_promptLabel->setText(kLoadingText);
    const auto alive = m_guard.token();
    LQBoardHttpHelper::requestWatchMenBoardWithUID(
        m_uid, QString::number(m_page),
        [this, alive](const LQBoardHttpHelper::Rows &rows, int page) {
            if (alive)
                loaded(rows, page);
        },
        [this, alive](const QString &msg, int code) {
            if (alive)
                failed(msg, code);
        });
}

// Takes one page of the answer. The page number comes back with the rows, so the decision to
// replace or append rests on the page answered and not on what m_page holds by now.
void LQGuardianListView::loaded(const QList<std::shared_ptr<LQBoardModel>> &rows, int page)
{
    // Page 1 replaces the list, later pages extend it. Without the clearing, a second opening
    // would list the same guardians twice.
    if (page == 1)
        m_dataModelArray.clear();
    m_dataModelArray << rows;
    // A full page suggests that more may follow: 30 rows of page 1 set m_page to 2, while 12 rows
    // end the paging and leave m_page alone.
    if (rows.size() >= kPageSize) {
        m_footer->endRefreshing();
        m_page = page + 1;
    } else {
        m_footer->endRefreshingWithNoMoreData();
    }
    reloadTableViewData();
    // Setting the text after the reload is enough, as the reload decides only whether the prompt
    // is visible. An empty first page thus shows the empty text.
    m_promptLabel->setText(kEmptyText);
}

// Handles an answer without rows. The code for an empty ranking counts as a normal result and gets
// only the prompt; any other code also shows the message in a dialog. Rows already loaded are kept
// in both cases.
void LQGuardianListView::failed(const QString &msg, int code)
{
    m_footer->endRefreshing();
    if (code == kEmptyCode) {
        m_promptLabel->setText(kEmptyText);
        reloadTableViewData();
        return;
    }
    m_promptLabel->setText(kFailedText);
    LQDialogView::showDialog(msg);
}

// Shows the prompt for an empty array, otherwise hides it and fills the podium, then reloads the
// table. Call it after each change to m_dataModelArray, since the row count and the cells are read
// from that array.
void LQGuardianListView::reloadTableViewData()
{
    if (m_dataModelArray.isEmpty()) {
        m_promptLabel->setHidden(false);
    } else {
        m_promptLabel->setHidden(true);
        // value() returns a null pointer past the end, and setupPlace hides a place given null:
        // with two guardians, places 1 and 2 are filled and place 3 disappears.
        for (int place = 1; place <= 3; ++place)
            m_headerView->setupPlace(place, m_dataModelArray.value(place - 1));
    }
    m_tableView->reloadData();
}

// Takes an array index or the help tag. The help tag is tested first because, being -1, it would
// otherwise be dropped by the range check below.
void LQGuardianListView::onClickWithIndex(int index)
{
    if (index == LQGuardianListHeaderView::kHelpTag)
        return openHelp();
    // An empty podium place or an index past the end is ignored, and so is a tap while no
    // clickBlock is set.
    if (index >= 0 && index < m_dataModelArray.size() && clickBlock)
        clickBlock(m_dataModelArray.at(index)->uid);
}

// Only a popup inside a screen with a navigation has somewhere to push the article.
void LQGuardianListView::openHelp()
{
    auto *owner = owningController<ui::ViewController>();
    ui::NavigationController *nav = owner ? owner->navigationController() : nullptr;
    if (!nav)
        return;
    auto web = std::make_shared<LQWebViewController>();
    web->setWebUrlString(LQBoardArticles::richLevelAddress());
    nav->pushViewController(web, true);
}

int LQGuardianListView::numberOfRowsInSection(ui::TableView &, int)
{
    // The podium already shows the first three, so up to 3 guardians give no rows, 4 give one and
    // 30 give 27.
    return m_dataModelArray.size() >= 4 ? int(m_dataModelArray.size()) - 3 : 0;
}

ui::TableViewCell::Ptr LQGuardianListView::cellForRowAtIndexPath(
    ui::TableView &table, const ui::IndexPath &path)
{
    auto cell = table.dequeueReusableCell(QString::fromLatin1(LQGuardianListCell::kReuseId), path);
    // Row 0 shows array index 3, the fourth guardian. The offset must match the one in
    // numberOfRowsInSection and didSelectRowAtIndexPath.
    static_cast<LQGuardianListCell &>(*cell).setupCellWithModel(
        m_dataModelArray.value(path.row + 3));
    return cell;
}

qreal LQGuardianListView::heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &)
{
    return LQGuardianListCell::kHeight;
}

void LQGuardianListView::didSelectRowAtIndexPath(ui::TableView &table, const ui::IndexPath &path)
{
    // The highlight is removed first, because the popup stays open after the tap and the row would
    // otherwise remain marked.
    table.deselectRowAtIndexPath(path, true);
    onClickWithIndex(path.row + 3);
}
