// The tour's profile edits: the profile editor, the name and remark editors
// and the two pickers, opened directly over the signed-in main interface.
#include "LQTour.h"

#include "LQCacheDataShare.h"
#include "LQChangeNameViewController.h"
#include "LQEditUserInfosViewController.h"
#include "LQMainViewControllerHelper.h"
#include "LQSelectAreasView.h"
#include "LQSelectDateView.h"
#include "NavigationController.h"
#include "Responder.h"

namespace
{

// A picker counts as up only when it is in a window and its frame has reached y 0 exactly. One in
// a window but still at y 300, say, does not pass yet.
bool pickerUp(const ui::View &picker)
{
    return picker.window() && picker.frame().y() == 0;
}

// Builds the editor with its fields set before anyone pushes it. The steps below use type 0 with
// the user's nickname and an empty fid, and type 1 with a remark and a friend's id.
std::shared_ptr<LQChangeNameViewController> tourNameEditor(
    int type, const QString &name, const QString &fid)
{
    auto screen = std::make_shared<LQChangeNameViewController>();
    screen->changeType = type;
    screen->name = name;
    screen->fid = fid;
    return screen;
}

} // namespace

std::vector<LQTour::Step> LQTour::profileSteps()
{
    // One slot shared by the opening steps and their check. Each opening overwrites it, so the
    // single shown check tests whichever screen was opened last.
    auto screen = std::make_shared<std::shared_ptr<ui::ViewController>>();
    // Takes a factory instead of a finished screen, so the screen is built when its step runs and
    // the nickname is read at that moment.
    auto open = [this, screen](std::function<std::shared_ptr<ui::ViewController>()> make) {
        return [this, screen, make] {
            // The name editor follows the area picker, so the picker is sent away before the next
            // screen goes up. The qualified call picks the base class's version of the method.
            LQSelectAreasView::getInstance().LQBottomPickerView::dismissPiker();
            *screen = make();
            pushScreen(*screen);
        };
    };
    auto shown = [this, screen] { return screenShown(screen->get()); };
    return {
        { "profile-editor", open([] { return std::make_shared<LQEditUserInfosViewController>(); }),
            shown },
        { "date-picker",
            [] {
                LQSelectDateView::showPickerWithDate(
                    LQCacheDataShare::shareStore()->userDetailInfo()->birth, {});
            },
            [] { return pickerUp(LQSelectDateView::getInstance()); } },
        { "area-picker",
            [] {
                // The two pickers are separate shared views, so the date picker is dismissed
                // first, and the check below also waits until it has left its window.
                LQSelectDateView::getInstance().LQBottomPickerView::dismissPiker();
                LQSelectAreasView::showPickerWithAreas(QStringLiteral("湖北 武汉"), {});
            },
            [] {
                return pickerUp(LQSelectAreasView::getInstance())
                    && !LQSelectDateView::getInstance().window();
            } },
        { "name-editor", open([] {
             return tourNameEditor(
                 0, LQCacheDataShare::shareStore()->userDetailInfo()->nickname, {});
         }),
            shown },
        { "remark-editor",
            open([] { return tourNameEditor(1, QStringLiteral("小鹿"), QStringLiteral("10101")); }),
            shown },
        { "profile-done",
            [] {
                // Whatever holds the input focus gives it up while its screen is still in place,
                // before the pop takes that screen away.
                if (auto *responder = ui::Responder::firstResponder())
                    responder->resignFirstResponder();
                if (ui::NavigationController *nav
                    = LQMainViewControllerHelper::defaultHelper().currentNavigationController())
                    nav->popToRootViewController(false);
            },
            [] {
                ui::NavigationController *nav
                    = LQMainViewControllerHelper::defaultHelper().currentNavigationController();
                // The opening steps push their screens without popping the earlier ones, so the
                // end state is a stack with just its root, and no area picker left in a window.
                return nav && nav->viewControllers().size() == 1
                    && !LQSelectAreasView::getInstance().window();
            } },
    };
}
