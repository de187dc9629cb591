/*
 * Shows the charm board with a bar for the user's place. The board answers through two separate
 * callbacks: one brings the place and builds the bar, the other brings the rows and data key that
 * a tap on the bar needs. A tap then scrolls for places 1 to 30, opens another page beyond that,
 * or shows a toast when no rows have come.
 */
#include "LQCharmViewController.h"

#include "LQMyRangeButton.h"
#include "LQOnlookerBoardViewController.h"

#include "LQDialogView.h"
#include "LQLoadingView.h"
#include "LQRouter.h"
#include "NavigationController.h"
#include "Screen.h"
#include "TableView.h"

namespace
{
constexpr int kCharmNearLimit = 30;
constexpr int kCharmPodium = 3;
constexpr qint64 kCharmScrollTopMs = 500;
} // namespace

LQCharmViewController::LQCharmViewController() = default;

LQCharmViewController::~LQCharmViewController()
{
    // Turns the captured tokens false, so a late board or bar callback returns before touching
    // this object.
    m_guard.end();
}

void LQCharmViewController::viewDidLoad()
{
    LQBaseViewController::viewDidLoad();
    setNavigationBarHidden(false);
    enableNavigationBackWithPopFunction(BackPop, true);
    setTitle(QStringLiteral("魅力榜"));
    initTableView();
    LQLoadingView::showProgressViewWithContentMessage({}, view().get());
}

void LQCharmViewController::initTableView()
{
    const QSizeF screen = ui::Screen::main().bounds().size();
    m_popularityView = std::make_shared<LQVevOzevRichBoardView>(
        QRectF(0, 0, screen.width(), screen.height() - kNavigationHeight), kBoardType);
    view()->addSubview(m_popularityView);
    const auto alive = m_guard.token();
    m_popularityView->didLoadMyRank = [this, alive](const QString &rank) {
        if (!alive)
            return;
        // Whichever of the two callbacks comes first takes the loading view away.
        LQLoadingView::dismissProgressViewWithView(view().get());
        m_myRank = rank;
        initMyButton();
        m_rankButton->slideIntoPlace(kBarSlideSec);
    };
    m_popularityView->didLoadDataSource
        = [this, alive](const LQVevOzevRichBoardView::RowList &rows, const QString &key) {
              if (!alive)
                  return;
              LQLoadingView::dismissProgressViewWithView(view().get());
              m_dataModels = rows;
              m_datakey = key;
          };
    m_popularityView->clickHandler = [](const QString &uid) { LQRouter::openZone(uid); };
}

void LQCharmViewController::initMyButton()
{
    // Every place that arrives builds a new bar, so the old one leaves the view first.
    if (m_rankButton)
        m_rankButton->removeFromSuperview();
    const QSizeF screen = ui::Screen::main().bounds().size();
    // Starts just below the screen, from where slideIntoPlace brings it in.
    m_rankButton
        = std::make_shared<LQMyRangeButton>(QRectF(0, screen.height(), screen.width(), kBarHeight),
            QStringLiteral("我的排名"), m_myRank);
    const auto alive = m_guard.token();
    // A board that delivered no rows (only a podium, or nothing) answers a tap
    // with the network toast.
    m_rankButton->clickHandler = [this, alive] {
        if (!alive)
            return;
        if (m_dataModels && !m_dataModels->isEmpty())
            onClickMyRangeBtn();
        else
            LQDialogView::showDialog(kNetworkError);
    };
    view()->addSubview(m_rankButton);
}

void LQCharmViewController::onClickMyRangeBtn()
{
    // Text that is no number, such as "暂无", turns into 0, and the tap then does nothing.
    const int rank = m_myRank.toInt();
    if (rank >= 1 && rank <= kCharmNearLimit)
        return scrollToMyRank();
    if (rank == 0)
        return;
    LQOnlookerBoardViewController::pushMyRange(
        navigationController(), LQOnlookerBoardViewController::Charm, m_datakey);
}

// Ranks 4 to 30 centre the row after the user's own, as the board always did.
void LQCharmViewController::scrollToMyRank()
{
    const int rank = m_myRank.toInt();
    ui::TableView &table = m_popularityView->tableView();
    const int rows = m_dataModels ? int(m_dataModels->size()) : 0;
    if (rank > kCharmPodium && rank <= kCharmNearLimit) {
        // Rank 10 aims at row 7, as row 0 holds rank 4. With only 7 rows that index does not
        // exist, and the table stays put.
        if (rank - kCharmPodium < table.numberOfRowsInSection(0))
            table.scrollToRowAtIndexPath(
                { 0, rank - kCharmPodium }, ui::TableView::ScrollPosition::Middle, true);
    } else if (rank >= 1 && rank <= kCharmPodium) {
        // Podium places have no row of their own, so the start of the list is the target: by
        // offset over 500 ms with fewer than 4 rows, else by centring row 0.
        if (rows < 4)
            table.setContentOffset({ 0, 0 }, true, kCharmScrollTopMs);
        else
            table.scrollToRowAtIndexPath({ 0, 0 }, ui::TableView::ScrollPosition::Middle, true);
    }
}
