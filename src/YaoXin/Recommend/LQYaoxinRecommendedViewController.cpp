/*
 * Builds a page from a grid view and one navigation bar button, both set up in viewDidLoad(). Each
 * has a callback that ends in onClickSkipBtn(), so a tap on the button and a success reported by
 * the grid close the page the same way.
 */
#include "LQYaoxinRecommendedViewController.h"

#include "LQButton.h"
#include "LQRecommendedHosterView.h"
#include "Label.h"
#include "NavigationController.h"
#include "Screen.h"

LQYaoxinRecommendedViewController::LQYaoxinRecommendedViewController(const QVariant &dataArr)
    : m_dataArr(dataArr)
{
}

void LQYaoxinRecommendedViewController::viewDidLoad()
{
    LQBaseViewController::viewDidLoad();
    initNav();
    initRecommendedView();
}

void LQYaoxinRecommendedViewController::initNav()
{
    m_skipButton = std::make_shared<LQButton>(QRectF(QPointF(), kSkipSize));
    m_skipButton->setTitle(kSkipTitle);
    m_skipButton->setTitleColor(Qt::white);
    m_skipButton->addTarget(
        ui::Control::TouchUpInside, [this](ui::Control &) { onClickSkipBtn(); });
    addRightNavigationButtonWithArray({ m_skipButton });
}

void LQYaoxinRecommendedViewController::initRecommendedView()
{
    const QSizeF screen = ui::Screen::main().bounds().size();
    // The grid's height leaves out kBarsHeight (64 + 44 = 108): a screen 812 high gives a grid 704
    // high.
    const QRectF frame(0, 0, screen.width(), screen.height() - kBarsHeight);
    // No list, or an empty one: the grid asks for it. Anything else it reads (and logs what it
    // skips).
    const bool noList = !m_dataArr.isValid() || m_dataArr.isNull()
        || (m_dataArr.typeId() == QMetaType::QVariantList && m_dataArr.toList().isEmpty());
    if (noList)
        m_recommendedView = std::make_shared<LQRecommendedHosterView>(frame, true);
    else
        m_recommendedView = std::make_shared<LQRecommendedHosterView>(frame, m_dataArr, true);
    m_recommendedView->successHandler = [this](const QStringList &) { onClickSkipBtn(); };
    view()->addSubview(m_recommendedView);
}

void LQYaoxinRecommendedViewController::onClickSkipBtn()
{
    // Inside a navigation controller it is the navigation controller that is dismissed; without
    // one, the page dismisses itself.
    if (ui::NavigationController *nav = navigationController())
        nav->dismissViewController(true);
    else
        dismissViewController(true);
}
