// The tour's walk through the messages tab: every kind of row (the stand-in's
// waiting pushes file them at sign-in), a row swiped open on its delete
// button, the gift messages, the local search and the group list; then back
// to the rooms tab.
#include "Button.h"
#include "LQGiftViewController.h"
#include "LQMainViewControllerHelper.h"
#include "LQRefreshAutoFooter.h"
#include "LQSearchViewController.h"
#include "LQTabBarViewController.h"
#include "LQTarvoViewController.h"
#include "LQTitleView.h"
#include "LQTour.h"
#include "LQYaoGroupTableView.h"
#include "LQYaoXinRowKind.h"
#include "LQYaoXinTableView.h"
#include "LayerAnimator.h"
#include "NavigationController.h"
#include "ScrollView.h"
#include "SearchBar.h"
#include "TableView.h"
#include "Window.h"

#include <set>

namespace
{

constexpr int kRowsWaitMs = 15000;
// The stand-in's friends who wrote while the user was away (data/waiting.json).
constexpr int kWaitingFriendChats = 2;
constexpr int kSwipeMoves = 8;
constexpr int kSwipeAgainPolls = 20;

constexpr int kGroupsTitle = 2;

LQTarvoViewController *messagesTabScreen()
{
    return dynamic_cast<LQTarvoViewController *>(
        LQMainViewControllerHelper::defaultHelper().yaoXinVC().get());
}

LQYaoXinTableView *conversationList()
{
    LQTarvoViewController *tab = messagesTabScreen();
    return tab ? tab->yaoxinTableView() : nullptr;
}

ui::NavigationController *messagesTabNavigation()
{
    return LQMainViewControllerHelper::defaultHelper().navYaoXin().get();
}

// Every row kind the service's pushes make, a service chat and an unread chat.
bool everyKindListed()
{
    LQYaoXinTableView *list = conversationList();
    if (!list)
        return false;
    std::set<LQYaoXinRowKind> kinds;
    bool service = false;
    bool unreadChat = false;
    for (const auto &row : list->dataArray()) {
        kinds.insert(LQYaoXinRows::kindOf(row->typeId));
        service = service || row->typeId == QLatin1String("singleChat1000");
        unreadChat = unreadChat
            || (LQYaoXinRows::kindOf(row->typeId) == LQYaoXinRowKind::SingleChat
                && LQYaoXinRows::unreadValue(row->unread) > 0);
    }
    return service && unreadChat
        && kinds.size() >= 6; // chats, gift awards, requests, official, notifications, anchors
}

// The friends' chats waiting at sign-in, each row named: by what the frames
// carried, the friend's record, or what the service was asked.
bool friendsChatsNamed()
{
    LQYaoXinTableView *list = conversationList();
    if (!list)
        return false;
    int named = 0;
    for (const auto &row : list->dataArray()) {
        if (LQYaoXinRows::kindOf(row->typeId) == LQYaoXinRowKind::SingleChat
            && row->uid != LQYaoXinRows::kServiceUid) {
            if (row->nickname.isEmpty() && row->markname.isEmpty())
                return false;
            ++named;
        }
    }
    return named >= kWaitingFriendChats;
}

int rowOfKind(LQYaoXinRowKind kind)
{
    LQYaoXinTableView *list = conversationList();
    for (int i = 0; list && i < list->dataArray().size(); ++i) {
        if (LQYaoXinRows::kindOf(list->dataArray()[i]->typeId) == kind)
            return i;
    }
    return -1;
}

LQGiftViewController *giftScreen()
{
    auto *nav = messagesTabNavigation();
    return nav ? dynamic_cast<LQGiftViewController *>(nav->topViewController()) : nullptr;
}

} // namespace

std::vector<LQTour::Step> LQTour::messagesSteps()
{
    auto swipeOpen = [this](int row) {
        LQYaoXinTableView *list = conversationList();
        if (!list || row < 0)
            return;
        list->scrollToRowAtIndexPath({ 0, row }, ui::TableView::ScrollPosition::Middle, false);
        const QRectF rect = list->rectForRowAtIndexPath({ 0, row });
        const QPointF from
            = list->convertPointTo({ rect.right() - 40, rect.center().y() }, &window());
        window().touchDown(1, from);
        for (int i = 1; i <= kSwipeMoves; ++i)
            window().touchMove(1, from - QPointF(30.0 * i, 0));
        window().touchUp(1, from - QPointF(30.0 * kSwipeMoves, 0));
    };
    auto tapRowOfKind = [this](LQYaoXinRowKind kind) {
        LQYaoXinTableView *list = conversationList();
        const int row = rowOfKind(kind);
        if (!list || row < 0)
            return;
        // In sight first: more chats may push the row under the tab bar.
        list->scrollToRowAtIndexPath({ 0, row }, ui::TableView::ScrollPosition::Middle, false);
        const QRectF rect = list->rectForRowAtIndexPath({ 0, row });
        window().tap(list->convertPointTo(rect.center(), &window()));
    };
    return {
        // A fresh data folder: the friends' rows carry their names as soon as
        // they are listed (the list reloads when a name comes in).
        { "messages-fresh-sign-in", [this] { tapTab(LQTabBarViewController::TabYaoXin); },
            [this] { return tabShown(LQTabBarViewController::TabYaoXin) && friendsChatsNamed(); },
            kRowsWaitMs },
        { "messages-list",
            [this] {
                tapTab(LQTabBarViewController::TabYaoXin);
                if (LQYaoXinTableView *list = conversationList())
                    list->initData();
            },
            [] {
                if (LQYaoXinTableView *list = conversationList(); list && !everyKindListed())
                    list->initData();
                return everyKindListed();
            },
            kRowsWaitMs },
        { "messages-row-delete",
            [swipeOpen] { swipeOpen(rowOfKind(LQYaoXinRowKind::RecommendAnchor)); },
            // A reload (a name or a push coming in) closes the swipe: swipe again.
            [swipeOpen, polls = std::make_shared<int>(0)] {
                LQYaoXinTableView *list = conversationList();
                if (list && list->swipedRow().has_value())
                    return true;
                if (++*polls % kSwipeAgainPolls == 0)
                    swipeOpen(rowOfKind(LQYaoXinRowKind::RecommendAnchor));
                return false;
            } },
        { "gift-messages",
            [tapRowOfKind] {
                if (LQYaoXinTableView *list = conversationList())
                    list->closeSwipe(false);
                tapRowOfKind(LQYaoXinRowKind::GiftAward);
            },
            [tapRowOfKind, polls = std::make_shared<int>(0)] {
                LQGiftViewController *screen = giftScreen();
                if (!screen) {
                    // A reload moved the rows under the tap: tap the row again.
                    if (++*polls % kSwipeAgainPolls == 0)
                        tapRowOfKind(LQYaoXinRowKind::GiftAward);
                    return false;
                }
                if (screen->gifs().isEmpty())
                    return false;
                // The last rows of the first page over the footer.
                ui::TableView &table = screen->tableView();
                table.setContentOffset({ 0,
                    std::max<qreal>(0,
                        table.contentSize().height() + LQRefreshAutoFooter::kHeight
                            - table.bounds().height()) });
                return true;
            } },
        { "messages-back",
            [this] {
                if (auto *nav = messagesTabNavigation())
                    nav->popToRootViewController(false);
                // The tab shows its conversations again on the next visit.
                if (LQTarvoViewController *tab = messagesTabScreen())
                    tab->titleView()->buttons().front()->sendActionsForControlEvents(
                        ui::Control::TouchUpInside);
                tapTab(LQTabBarViewController::TabVevOzev);
            },
            [this] { return tabShown(LQTabBarViewController::TabVevOzev); } },
    };
}

std::vector<LQTour::Step> LQTour::messagesDoorSteps()
{
    return {
        // The search bar above the rows opens the local search.
        { "messages-local-search",
            [this] {
                if (auto *nav = messagesTabNavigation())
                    nav->popToRootViewController(false);
                settle();
                LQYaoXinTableView *list = conversationList();
                if (!list)
                    return;
                list->setContentOffset({ 0, 0 });
                list->layoutIfNeeded();
                const ui::SearchBar &bar = list->searchBar();
                window().tap(bar.convertPointTo(bar.bounds().center(), &window()));
            },
            [this] {
                auto *nav = messagesTabNavigation();
                auto *search = nav
                    ? dynamic_cast<LQSearchViewController *>(nav->topViewController())
                    : nullptr;
                return search && screenShown(search);
            } },
        // The third title brings the group list into view.
        { "messages-groups",
            [this] {
                if (auto *nav = messagesTabNavigation())
                    nav->popToRootViewController(false);
                if (LQTarvoViewController *tab = messagesTabScreen())
                    tapView(tab->titleView()->buttons().at(kGroupsTitle).get());
            },
            [] {
                LQTarvoViewController *tab = messagesTabScreen();
                return tab
                    && tab->scrView()->contentOffset().x() == tab->yaoGroupTableView()->frame().x()
                    && !ui::LayerAnimator::shared().hasAnimations(*tab->scrView());
            } },
    };
}
