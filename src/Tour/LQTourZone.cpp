// The tour's walk through the personal space: the own page on the third tab
// at rest, pulled and scrolled, the level board and its neighbourhood, the
// fans, the guard list and the gift box; then the live friend's page, its
// sheet, both photo screens and an empty gift box; back to the rooms tab.
#include "ActionSheet.h"
#include "ImageView.h"
#include "LQActionSheetView.h"
#include "LQEmptyView.h"
#include "LQFollowViewController.h"
#include "LQGiftsBoxView.h"
#include "LQGuardListView.h"
#include "LQImageBrowserCollectionViewCell.h"
#include "LQImageBrowserViewController.h"
#include "LQMainViewControllerHelper.h"
#include "LQMyRankViewController.h"
#include "LQRouter.h"
#include "LQShowPhotosViewController.h"
#include "LQTabBarViewController.h"
#include "LQTour.h"
#include "LQZoneBottomView.h"
#include "LQZoneDetailView.h"
#include "LQZoneNavigationView.h"
#include "LQZonePhotosView.h"
#include "LQZoneViewController.h"
#include "NavigationController.h"
#include "ScrollView.h"

namespace
{

// Handed to the steps whose check waits for a page, a list or a presented screen; the steps that
// leave it out take the default of Step.
constexpr int kZoneWaitMs = 15000;
const QString kLiveFriend = QStringLiteral("10201");
const QString kGiftless = QStringLiteral("10003");

ui::NavigationController *zoneNavigation()
{
    return LQMainViewControllerHelper::defaultHelper().navZone().get();
}

LQZoneViewController *ownZone()
{
    return dynamic_cast<LQZoneViewController *>(
        LQMainViewControllerHelper::defaultHelper().zoneVC().get());
}

// Gives the top screen of the zone navigation only when the stack is settled and the screen is of
// the wanted class. During a push or pop it is null, so a check built on it stays false until the
// move has ended.
template <class Screen> Screen *zoneTop()
{
    ui::NavigationController *nav = zoneNavigation();
    return nav && !nav->isTransitioning() ? dynamic_cast<Screen *>(nav->topViewController())
                                          : nullptr;
}

// The first child of the wanted class decides. It is handed out only when its drawn transform is
// the identity, so a popup still moving gives null just as a missing one does; a caller that must
// tell the two apart has to scan the children itself.
template <class Popup> Popup *popupOn(LQZoneViewController *zone)
{
    if (!zone)
        return nullptr;
    for (const auto &child : zone->view()->subviews()) {
        if (auto *popup = dynamic_cast<Popup *>(child.get()))
            return popup->presentationLayer().transform.isIdentity() ? popup : nullptr;
    }
    return nullptr;
}

void closePopups(LQZoneViewController *zone)
{
    if (!zone)
        return;
    // This is a copy, because removing a popup changes the child list of the view while the loop
    // is running.
    const auto children = zone->view()->subviews();
    for (const auto &child : children) {
        if (dynamic_cast<LQZonePopupView *>(child.get()))
            child->removeFromSuperview();
    }
}

// The root page again, at rest.
void zoneAtRoot()
{
    // Popping alone is not enough: popups are children of the page's view and not entries of the
    // stack, and the scroll offset also survives a pop.
    if (ui::NavigationController *nav = zoneNavigation())
        nav->popToRootViewController(false);
    if (LQZoneViewController *zone = ownZone()) {
        closePopups(zone);
        zone->scrollView()->setContentOffset(QPointF());
    }
}

// The uid keeps one person's page from passing for another's, and the model check holds the answer
// back until the page has its data. Step actions use the result without a null test, so they rely
// on the check of the step before having passed.
LQZoneViewController *pageOf(const QString &uid)
{
    auto *zone = zoneTop<LQZoneViewController>();
    return zone && zone->uid() == uid && zone->zoneModel() ? zone : nullptr;
}

// Screens present from the top of their family (the drawer around the tabs).
ui::ViewController *familyTop(ui::ViewController *screen)
{
    while (screen && screen->parentViewController())
        screen = screen->parentViewController();
    return screen;
}

// A screen counts only once it has fully appeared, so one that is still coming in gives null. A
// null screen is allowed and also gives null.
template <class Screen> Screen *presentedOver(ui::ViewController *screen)
{
    ui::ViewController *top = familyTop(screen);
    auto *shown = top ? dynamic_cast<Screen *>(top->presentedViewController()) : nullptr;
    return shown && shown->appearState() == ui::ViewController::AppearState::Appeared ? shown
                                                                                      : nullptr;
}

// Does nothing for a null screen, so the caller must look the page up while it is still the top
// one.
void dismissOver(ui::ViewController *screen)
{
    if (ui::ViewController *top = familyTop(screen))
        top->dismissViewController(false);
}

} // namespace

// Each step holds a name, an action, a check that tells when the action has taken effect and, for
// some, a wait. The order matters: an action starts from the screen its predecessor left and often
// dereferences it unguarded.
std::vector<LQTour::Step> LQTour::zoneSteps()
{
    // The lambdas capture by value, so the outer pointer is the slot they share: the action of
    // zone-photos-pager fills it and its check reads it. It also keeps the controller alive as
    // long as the steps exist.
    auto pager = std::make_shared<std::shared_ptr<ui::NavigationController>>();
    return {
        { "zone-own", [this] { tapTab(LQTabBarViewController::TabZone); },
            [this] {
                LQZoneViewController *zone = ownZone();
                return tabShown(LQTabBarViewController::TabZone) && zone && zone->zoneModel()
                    && zone->photosView()->tileCount() > 1;
            },
            kZoneWaitMs },
        { "zone-own-pulled", [] { ownZone()->scrollView()->setContentOffset(QPointF(0, -100)); },
            [] { return ownZone()->detailView()->detailBackgroundConstant() == -101; } },
        { "zone-own-scrolled", [] { ownZone()->scrollView()->setContentOffset(QPointF(0, 200)); },
            [] {
                // Reads the presentation layer, so the step waits until the bar as drawn has
                // reached the dark colour.
                return ownZone()->navigationView()->presentationLayer().backgroundColor
                    == LQZoneViewController::kDarkBar;
            } },
        { "zone-level-board",
            [] {
                // Also undoes the scroll of 200 left by the step before.
                zoneAtRoot();
                ownZone()->onDetailViewButtonAction(LQZoneDetailView::Level);
            },
            [] {
                auto *board = zoneTop<LQMyRankViewController>();
                return board && !board->dataSource().isEmpty();
            },
            kZoneWaitMs },
        { "zone-level-near", [] { zoneTop<LQMyRankViewController>()->onClickMyRank(); },
            [] {
                auto *board = zoneTop<LQMyRankViewController>();
                // The board was already filled by the previous step, so rows alone would prove
                // nothing; isMyRank() tells the two lists apart.
                return board && board->isMyRank() && !board->dataSource().isEmpty();
            },
            kZoneWaitMs },
        { "zone-fans",
            [] {
                zoneAtRoot();
                ownZone()->onDetailViewButtonAction(LQZoneDetailView::Fans);
            },
            [] {
                auto *fans = zoneTop<LQFollowViewController>();
                return fans && !fans->dataSource().isEmpty();
            },
            kZoneWaitMs },
        { "zone-guard-list",
            [] {
                zoneAtRoot();
                ownZone()->onCharmRichAction(4);
            },
            [] {
                auto *list = popupOn<LQGuardListView>(ownZone());
                return list && !list->dataModelArray().isEmpty();
            },
            kZoneWaitMs },
        { "zone-gift-box",
            [] {
                // The guard list sits on the root page itself, so clearing popups is enough and
                // nothing has to be popped.
                closePopups(ownZone());
                ownZone()->openGiftBox();
            },
            [] {
                auto *box = popupOn<LQGiftsBoxView>(ownZone());
                return box && !box->dataModelArray().isEmpty();
            },
            kZoneWaitMs },
        { "zone-other",
            [] {
                zoneAtRoot();
                LQRouter::openZone(kLiveFriend);
            },
            [] {
                LQZoneViewController *zone = pageOf(kLiveFriend);
                return zone && zone->bottomView();
            },
            kZoneWaitMs },
        { "zone-other-more", [] { pageOf(kLiveFriend)->onOtherMoreButtonAction(); },
            [] {
                // The sheet belongs to the shared LQActionSheetView, so it is looked up there and
                // not among the children of the page.
                auto sheet = LQActionSheetView::shareView()->actionSheet();
                return sheet && sheet->isVisible();
            } },
        { "zone-photo-browser",
            [] {
                // The sheet of the previous step is closed through its cancel index, so none of
                // its other entries is chosen.
                if (auto sheet = LQActionSheetView::shareView()->actionSheet())
                    sheet->dismissWithClickedButtonIndex(sheet->cancelButtonIndex());
                pageOf(kLiveFriend)->onPhotosActionWithClickType(LQZonePhotosView::Tap, 0);
            },
            [] {
                return presentedOver<LQImageBrowserViewController>(pageOf(kLiveFriend)) != nullptr;
            },
            kZoneWaitMs },
        { "zone-photos-pager",
            [pager] {
                LQZoneViewController *zone = pageOf(kLiveFriend);
                // The photo browser of the previous step has to go first, since the pager is
                // presented over the same family of screens.
                dismissOver(zone);
                auto photos = std::make_shared<LQShowPhotosViewController>();
                QStringList keys;
                for (const QVariant &key : zone->zoneModel()->imgs)
                    keys << key.toString();
                photos->setDataArray(keys);
                photos->setCurrentPage(1);
                *pager = std::make_shared<ui::NavigationController>(photos);
                zone->presentViewController(*pager, false);
            },
            [pager] {
                auto *photos = *pager
                    ? dynamic_cast<LQShowPhotosViewController *>((*pager)->topViewController())
                    : nullptr;
                // Comparing with the stored pointer makes sure the screen on show is the very
                // controller this step made.
                return photos && !photos->shownKeys().isEmpty()
                    && presentedOver<ui::NavigationController>(pageOf(kLiveFriend)) == pager->get();
            },
            kZoneWaitMs },
        { "zone-gift-box-empty",
            [] {
                // Must come before openZone: once another page is on top, pageOf(kLiveFriend) is
                // null and the pager would stay up.
                dismissOver(pageOf(kLiveFriend));
                LQRouter::openZone(kGiftless);
            },
            [] {
                LQZoneViewController *zone = pageOf(kGiftless);
                if (!zone)
                    return false;
                auto *box = popupOn<LQGiftsBoxView>(zone);
                if (!box) {
                    // This check also acts. The box can be opened only after the page has loaded,
                    // so the first pass that finds no box opens it and reports false. Since
                    // popupOn hides a box that is still moving, this scan keeps later passes from
                    // opening a second one.
                    bool opening = false;
                    for (const auto &child : zone->view()->subviews())
                        opening |= dynamic_cast<LQGiftsBoxView *>(child.get()) != nullptr;
                    if (!opening)
                        zone->openGiftBox();
                    return false;
                }
                return !box->emptyView()->isHidden();
            },
            kZoneWaitMs },
        { "zone-back",
            [this] {
                // Pops both visited pages, so the zone tab is left at its root before the switch.
                zoneAtRoot();
                tapTab(LQTabBarViewController::TabVevOzev);
            },
            [this] { return tabShown(LQTabBarViewController::TabVevOzev); } },
    };
}
