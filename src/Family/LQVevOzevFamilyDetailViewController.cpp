/*
 * Hosts the detail view of one family, built in the constructor and put on screen in viewDidLoad.
 */
#include "LQVevOzevFamilyDetailViewController.h"

#include "LQFamilyDetailView.h"

#include "LQRouter.h"
#include "Screen.h"
#include "UserText.h"

namespace
{
constexpr qreal kDetailNavigationHeight = 64;
} // namespace

LQVevOzevFamilyDetailViewController::LQVevOzevFamilyDetailViewController(
    const QString &fid, const QString &familyName, bool isLastWeek)
    : m_fid(fid)
    , m_fname(familyName)
    , m_isLastWeek(isLastWeek)
{
    const QRectF screen = ui::Screen::main().bounds();
    // Made here so that detailView() is usable before the page loads. A screen 812 high leaves 748
    // below the bar.
    m_detailView = std::make_shared<LQFamilyDetailView>(
        QRectF(0, 0, screen.width(), screen.height() - kDetailNavigationHeight), fid, isLastWeek);
    m_detailView->memberClickHandler = [](const QString &uid) { LQRouter::openZone(uid); };
}

void LQVevOzevFamilyDetailViewController::viewDidLoad()
{
    LQBaseViewController::viewDidLoad();
    enableNavigationBackWithPopFunction(BackPop, true);
    // Without a name the title is left untouched.
    if (!m_fname.isEmpty())
        setTitle(ui::UserText::name(m_fname));
    view()->addSubview(m_detailView);
}
