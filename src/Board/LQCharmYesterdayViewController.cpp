/*
 * Shows the charm board of the day before and, once the user's place has come, a bar that scrolls
 * to it. The bar reads the stored place at tap time, so a later answer only has to update its
 * title.
 */
#include "LQCharmYesterdayViewController.h"

#include "LQMyRangeButton.h"
#include "LQVevOzevRichBoardView.h"

#include "LQRouter.h"
#include "RunLoop.h"
#include "Screen.h"

#include <QDateTime>

LQCharmYesterdayViewController::LQCharmYesterdayViewController() = default;

LQCharmYesterdayViewController::~LQCharmYesterdayViewController()
{
    // From here on the captured tokens read false and late callbacks do nothing.
    m_guard.end();
}

QString LQCharmYesterdayViewController::titleForToday(const QDate &today)
{
    // For 1 March 2023 this gives 28 February and the title "2月28日魅力榜", without leading zeros.
    const QDate yesterday = today.addDays(-1);
    return QStringLiteral("%1月%2日魅力榜").arg(yesterday.month()).arg(yesterday.day());
}

void LQCharmYesterdayViewController::viewDidLoad()
{
    LQBaseViewController::viewDidLoad();
    initUI();
}

void LQCharmYesterdayViewController::initUI()
{
    initNav();
    initBoardView();
}

void LQCharmYesterdayViewController::initNav()
{
    enableNavigationBackWithPopFunction(BackPop, true);
    // In local time, so the date changes at the user's midnight.
    const QDate today
        = QDateTime::fromMSecsSinceEpoch(platform::RunLoop::main().epochMs()).toLocalTime().date();
    setTitle(titleForToday(today));
}

void LQCharmYesterdayViewController::initBoardView()
{
    const QSizeF screen = ui::Screen::main().bounds().size();
    m_boardView = std::make_shared<LQVevOzevRichBoardView>(
        QRectF(0, 0, screen.width(), screen.height() - kNavigationHeight), kBoardType);
    view()->addSubview(m_boardView);
    m_boardView->clickHandler = [](const QString &uid) {
        if (!uid.isEmpty())
            LQRouter::openZone(uid);
    };
    const auto alive = m_guard.token();
    m_boardView->didLoadMyRank = [this, alive](const QString &rank) {
        if (!alive)
            return;
        // Stored first, because initMyRankBtn reads it.
        m_myRank = rank;
        initMyRankBtn();
    };
}

void LQCharmYesterdayViewController::initMyRankBtn()
{
    if (m_myRankBtn)
        return m_myRankBtn->setupTitle(QStringLiteral("我的排名"), m_myRank);
    const QSizeF screen = ui::Screen::main().bounds().size();
    // On a screen 667 high the bar sits at 667 - 40 - 64 = 563, over the last 40 points of the
    // board.
    m_myRankBtn = std::make_shared<LQMyRangeButton>(
        QRectF(0, screen.height() - kBarHeight - kNavigationHeight, screen.width(), kBarHeight),
        QStringLiteral("我的排名"), m_myRank);
    const auto alive = m_guard.token();
    m_myRankBtn->clickHandler = [this, alive] {
        if (alive && m_myRank.toInt() != 0)
            m_boardView->scrollToMyRank();
    };
    view()->addSubview(m_myRankBtn);
}
