/*
 * Hands the router two functions, one that makes a board page and one that shows the guardian
 * popup, so callers reach these screens through LQRouter alone.
 */
#include "LQBoardPages.h"

#include "LQBoardRichMenController.h"
#include "LQCharmViewController.h"
#include "LQGuardianListView.h"
#include "LQOnlookerBoardViewController.h"
#include "LQRouter.h"
#include "Screen.h"

namespace
{

// The page value goes on as the controller's table type, so both enums must keep the same numbers.
// The charm page takes no uid, and a value outside the cases gives null.
std::shared_ptr<LQBaseViewController> makeBoardPage(LQRouter::BoardPage page, const QString &uid)
{
    switch (page) {
    case LQRouter::RichBoard:
    case LQRouter::GuardBoard:
    case LQRouter::FollowedRooms:
        return std::make_shared<LQBoardRichMenController>(int(page), uid);
    case LQRouter::CharmBoard:
        return std::make_shared<LQCharmViewController>();
    case LQRouter::OnlookerBoard:
        return std::make_shared<LQOnlookerBoardViewController>(
            LQOnlookerBoardViewController::Onlooker, false, uid);
    }
    return nullptr;
}

void showGuardians(
    ui::View &over, const QString &uid, std::function<bool(const QString &uid)> tapped)
{
    auto popup = std::make_shared<LQGuardianListView>(ui::Screen::main().bounds());
    popup->setUid(uid);
    // The popup owns clickBlock, so a strong pointer captured there would keep the popup alive for
    // good.
    const std::weak_ptr<LQGuardianListView> shown = popup;
    popup->clickBlock = [shown, tapped = std::move(tapped)](const QString &row) {
        if (tapped && tapped(row))
            if (const auto open = shown.lock())
                open->dismissView();
    };
    popup->showViewWithSuperView(over);
}

} // namespace

void LQBoardPages::install(LQRouter &router)
{
    router.boardPage = makeBoardPage;
    router.guardians = showGuardians;
}
