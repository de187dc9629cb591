/*
 * Shows a segment control with four items and has a main run loop timer add a fifth, after which
 * the control is laid out again. A separate action pushes another screen.
 */
#include "LQTestViewController.h"

#include "LQMotoringWareHouseViewController.h"
#include "LQSegmentControlView.h"
#include "Log.h"
#include "NavigationController.h"
#include "Screen.h"

namespace
{
constexpr qreal kSegmentY = 80;
constexpr qreal kSegmentHeight = 40;
} // namespace

LQTestViewController::LQTestViewController()
{
    setTitle(QStringLiteral("分段测试"));
}

LQTestViewController::~LQTestViewController()
{
    LQLog(QStringLiteral("%1->Line:%2\n---->dealloc")
              .arg(QString::fromLatin1(Q_FUNC_INFO))
              .arg(__LINE__));
}

void LQTestViewController::viewDidLoad()
{
    LQBaseViewController::viewDidLoad();
    enableNavigationBackWithPopFunction(BackPop, true);
    view()->setBackgroundColor(Qt::white);
    m_segmentView = std::make_shared<LQSegmentControlView>(
        QRectF(0, kSegmentY, ui::Screen::main().bounds().width(), kSegmentHeight),
        QStringList { QStringLiteral("最新"), QStringLiteral("热门"), QStringLiteral("关注"),
            QStringLiteral("附近") });
    view()->addSubview(m_segmentView);
    // The callback reaches through this, so it must not run once the screen is gone; the timer's
    // handle is kept as a member beside the view it changes.
    m_append = platform::RunLoop::main().after(kAppendMs, [this] {
        // The item list is changed in place, so the layout call has to come after it for the
        // control to take in the fifth item.
        m_segmentView->items().append(QStringLiteral("福利"));
        m_segmentView->lay_outSubviews();
    });
}

void LQTestViewController::onButtonClickAction()
{
    // Does nothing when the screen is not inside a navigation controller.
    if (ui::NavigationController *nav = navigationController())
        nav->pushViewController(std::make_shared<LQMotoringWareHouseViewController>(), true);
}
