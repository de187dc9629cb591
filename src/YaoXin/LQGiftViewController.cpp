/*
 * Shows a paged list in which one request path, loadData, serves both the first page and every
 * pull of the footer. Its reply goes to loaded, which appends to m_gifs, reloads the table and
 * advances m_page, or to failed, which leaves m_page alone so that the next pull asks for the same
 * page again. The row count, the cells and the taps all read m_gifs, so row numbers are indexes
 * into it.
 */
#include "LQGiftViewController.h"

#include "Font.h"
#include "LQBadgeCounts.h"
#include "LQDialogView.h"
#include "LQEmptyView.h"
#include "LQLoadingView.h"
#include "LQRefreshAutoFooter.h"
#include "LQRouter.h"
#include "LQYaoXinGitTableViewCell.h"
#include "LQYaoXinRowKind.h"
#include "LQYaoXinStyle.h"
#include "Screen.h"
#include "TableView.h"

namespace
{
constexpr qreal kNavigationHeight = 64;
constexpr qreal kEmptyViewTop = -10;
constexpr qreal kLastRowLeading = -8;
const QColor kTopLine = LQYaoXinStyle::kSeparator;
} // namespace

LQGiftViewController::LQGiftViewController() = default;

LQGiftViewController::~LQGiftViewController()
{
    // Ends the guard so that the tokens held by pending requests turn false and their callbacks
    // leave the destroyed controller alone.
    m_guard.end();
}

void LQGiftViewController::viewDidLoad()
{
    LQBaseViewController::viewDidLoad();
    LQBadgeCounts::clear(LQBadgeCounts::giftAwardCountKey(LQYaoXinRows::signedInUid()));
    // The table and footer must exist before loadData, because both reply handlers use the footer
    // without a check.
    initTable();
    LQLoadingView::showProgressViewWithContentMessage(QString(), view().get());
    loadData();
}

void LQGiftViewController::initTable()
{
    m_page = 1;
    const QSizeF screen = ui::Screen::main().bounds().size();
    m_tableView = std::make_shared<ui::TableView>(
        QRectF(0, 0, screen.width(), screen.height() - kNavigationHeight),
        ui::TableView::Style::Plain);
    m_tableView->setDelegate(this);
    m_tableView->setDataSource(this);
    m_tableView->setShowsVerticalScrollIndicator(false);
    m_tableView->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    m_tableView->setBackgroundColor(LQYaoXinStyle::kListBackground);
    setTitle(LQYaoXinStyle::kGiftTitle);
    enableNavigationBackWithPopFunction(BackPop, true);
    m_tableView->registerClass(QString::fromLatin1(LQYaoXinGitTableViewCell::kReuseId),
        [](const QString &id) { return std::make_shared<LQYaoXinGitTableViewCell>(id); });
    m_footer = std::make_shared<LQRefreshAutoFooter>([this] { refreshGift(); });
    m_footer->idleShownText = QStringLiteral("加载更多礼物消息");
    m_footer->refreshingText = QStringLiteral("正在加载更多礼物消息...");
    m_footer->noMoreDataText = QStringLiteral("没有更多礼物了");
    m_tableView->addSubview(m_footer);
    view()->addSubview(m_tableView);
}

void LQGiftViewController::loadData()
{
    // Both callbacks carry a copy of the token and test it before touching any member, since the
    // reply may outlive this object.
    const auto alive = m_guard.token();
    LQGiftHttpHelper::getGiftInfosWithPage(
        m_page, kPageSize,
        [this, alive](const LQGiftModelList &gifts, int) {
            if (alive)
                loaded(gifts);
        },
        [this, alive](const QString &msg, int) {
            if (alive)
                failed(msg);
        });
}

void LQGiftViewController::loaded(const LQGiftModelList &gifts)
{
    m_gifs.append(gifts);
    // Created once at most, when a reply leaves the whole list empty. An empty later page does not
    // bring it up, as m_gifs then still holds the earlier gifts.
    if (m_gifs.isEmpty() && !m_emptyView) {
        const QSizeF screen = ui::Screen::main().bounds().size();
        m_emptyView = std::make_shared<LQEmptyView>(
            QRectF(0, kEmptyViewTop, screen.width(), screen.height()));
        m_tableView->addSubview(m_emptyView);
    }
    // Only an empty page ends the list, a short one does not. With 130 gifts the pages bring 60,
    // 60 and 10, and the fourth request, which returns nothing, switches the footer to its final
    // text.
    if (gifts.isEmpty())
        m_footer->endRefreshingWithNoMoreData();
    else
        m_footer->endRefreshing();
    m_tableView->reloadData();
    LQLoadingView::dismissProgressViewWithView(view().get());
    ++m_page;
}

void LQGiftViewController::failed(const QString &msg)
{
    LQDialogView::showDialog(msg);
    LQLoadingView::dismissProgressViewWithView(view().get());
    m_footer->endRefreshing();
}

qreal LQGiftViewController::heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &)
{
    return LQYaoXinStyle::kGiftRowHeight;
}

ui::TableViewCell::Ptr LQGiftViewController::cellForRowAtIndexPath(
    ui::TableView &table, const ui::IndexPath &path)
{
    // The unchecked cast relies on initTable registering this id with exactly this cell class.
    auto cell = std::static_pointer_cast<LQYaoXinGitTableViewCell>(
        table.dequeueReusableCell(QString::fromLatin1(LQYaoXinGitTableViewCell::kReuseId), path));
    cell->separator().setBackgroundColor(LQYaoXinStyle::kSeparator);
    cell->setGiftModel(m_gifs.at(path.row));
    // A reused cell may still carry the line it got as row 0, so it is found by its tag and
    // removed before the row is set up.
    if (ui::View *oldLine = cell->viewWithTag(LQYaoXinGitTableViewCell::kTopLineTag))
        oldLine->removeFromSuperview();
    // Back to the ordinary values, because the cell may last have served as the final row.
    cell->leadingConstraint = LQYaoXinGitTableViewCell::kHeadX;
    cell->separatorWidth = 0;
    cell->setBackgroundColor(Qt::white);
    cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
    const qreal width = ui::Screen::main().bounds().width();
    // Of three gifts, row 0 gets the top line and row 2 the wide separator. A single gift counts
    // as the first row.
    if (path.row == 0) {
        auto line = std::make_shared<ui::View>(QRectF(0, 0, width, 0.5));
        line->setBackgroundColor(kTopLine);
        line->setTag(LQYaoXinGitTableViewCell::kTopLineTag);
        cell->addSubview(line);
    } else if (path.row == m_gifs.size() - 1) {
        // The last line spans the whole row.
        cell->leadingConstraint = kLastRowLeading - LQYaoXinGitTableViewCell::kHeadSide;
        cell->separatorWidth = width;
    }
    // The separator values above are plain assignments, so the layout that applies them is
    // requested here.
    cell->setNeedsLayout();
    return cell;
}

void LQGiftViewController::didSelectRowAtIndexPath(ui::TableView &, const ui::IndexPath &path)
{
    if (path.row >= 0 && path.row < m_gifs.size())
        LQRouter::openZone(m_gifs.at(path.row)->uid);
}
