/*
 * Picks one of two titles and article addresses by the type given at construction, then loads that
 * article into a web view on load.
 */
#include "LQProfileController.h"

#include "LQBoardArticles.h"
#include "Screen.h"
#include "WebView.h"

LQProfileController::LQProfileController(int type)
    : m_profileType(type)
{
}

LQProfileController::~LQProfileController() = default;

void LQProfileController::viewDidLoad()
{
    LQBaseViewController::viewDidLoad();
    enableNavigationBackWithPopFunction(BackPop, true);
    const bool charm = m_profileType == 1;
    setTitle(charm ? QStringLiteral("魅力榜说明") : QStringLiteral("富豪等级说明"));
    m_url
        = QUrl(charm ? LQBoardArticles::charmBoardAddress() : LQBoardArticles::richLevelAddress());
    const QSizeF screen = ui::Screen::main().bounds().size();
    // The height leaves out the 64 points of the navigation area, so the page's lower end is not
    // pushed off the screen.
    m_webView = std::make_shared<ui::WebView>(
        QRectF(0, 0, screen.width(), screen.height() - kNavigationHeight));
    m_webView->loadRequest(m_url);
    view()->addSubview(m_webView);
}
