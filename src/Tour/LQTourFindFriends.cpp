// The tour's ways to find people, over the rooms tab: the add-friend screen,
// a friend request being typed, the contacts in letter sections and two of
// them marked, and the online search with a page and with no result.
#include "AddFriendViewController.h"
#include "ContactViewController.h"
#include "LQAddFriendViewController.h"
#include "LQMainViewControllerHelper.h"
#include "LQOnlineSearchViewController.h"
#include "LQRouter.h"
#include "LQTextView.h"
#include "LQTour.h"
#include "Label.h"
#include "NavigationController.h"
#include "Settings.h"
#include "TableView.h"
#include "TextField.h"

#include <QFile>

namespace
{

// Given to the two search steps alone; the others here name no timeout of their own.
constexpr int kSearchWaitMs = 10000;

ui::NavigationController *currentNavigation()
{
    return LQMainViewControllerHelper::defaultHelper().currentNavigationController();
}

// Null both when there is no navigation and when another kind of screen is on top, so a check can
// simply poll this until its screen arrives.
template <class Screen> Screen *findTop()
{
    ui::NavigationController *nav = currentNavigation();
    return nav ? dynamic_cast<Screen *>(nav->topViewController()) : nullptr;
}

// Run before the router opens another screen, so that the tour's screens don't pile up on one
// another. The pop is not animated.
void backToRoot()
{
    if (ui::NavigationController *nav = currentNavigation())
        nav->popToRootViewController(false);
}

// Without a book of the settings, a small one of the tour's own.
void ensureContactsBook()
{
    auto &settings = platform::Settings::shared();
    // A book that is already set stays as it is, and nothing is written.
    if (!settings.value("contacts-file").isEmpty())
        return;
    const QString path = settings.dataDir() + QStringLiteral("/tour-contacts.json");
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        // The entries differ on purpose of coverage: two share the family name 张, one has no
        // family name and a given name of digits, and one number carries a country code and
        // spaces.
        file.write(R"([{"familyName":"阿","givenName":"姨","phones":["13800138001"]},
                       {"familyName":"白","givenName":"居易","phones":["+86 135 0013 8022"]},
                       {"familyName":"张","givenName":"三","phones":["13800138003"]},
                       {"familyName":"张","givenName":"伟","phones":["13900138004"]},
                       {"givenName":"123","phones":["13400138026"]}])");
        // Set only when the file could be opened, so the setting never names a book that this
        // function failed to create.
        settings.set("contacts-file", path);
    }
}

} // namespace

std::vector<LQTour::Step> LQTour::findFriendsSteps()
{
    return {
        { "add-friend", [] { LQRouter::openAddFriend(); },
            [this] { return screenShown(findTop<AddFriendViewController>()); } },
        { "friend-request",
            [] {
                backToRoot();
                LQRouter::openFriendRequest(QStringLiteral("10002"));
            },
            [this] {
                auto *screen = findTop<LQAddFriendViewController>();
                if (!screen || !screenShown(screen))
                    return false;
                // The check does the typing, since the screen has to be shown first. It types only
                // into an empty field, so a later poll doesn't add the greeting a second time.
                if (screen->messageTextView().text().isEmpty()) {
                    screen->messageTextView().becomeFirstResponder();
                    screen->messageTextView().insertText(QStringLiteral("你好，我是小明"));
                }
                // The greeting has seven characters, counting the full-width comma, so the step
                // ends once the counter label has followed the text to 7/16.
                return screen->wordNumberLabel().text() == QLatin1String("7/16");
            } },
        { "contacts",
            [] {
                backToRoot();
                // Must come before the contacts open: the file is closed when this call returns,
                // so the screen finds the whole book on disk.
                ensureContactsBook();
                LQRouter::openContacts();
            },
            [this] {
                auto *screen = findTop<ContactViewController>();
                return screen && screenShown(screen) && screen->isLoaded()
                    && !screen->contactsArray().isEmpty();
            } },
        { "contacts-multi-select",
            [] {
                if (auto *screen = findTop<ContactViewController>()) {
                    // Multi-select is entered first, then the rows are picked as if touched.
                    screen->inviteMoreFromContacts();
                    screen->cellDidSelect({ 0, 0 });
                    // Index paths are section, then row: with two or more sections the second pick
                    // is the first row of section 1, and a section that doesn't exist is never
                    // asked for.
                    screen->cellDidSelect({ screen->contactsArray().size() > 1 ? 1 : 0, 0 });
                }
            },
            [] {
                auto *screen = findTop<ContactViewController>();
                return screen && !screen->inviteArray().isEmpty();
            } },
        { "online-search",
            [] {
                backToRoot();
                LQRouter::openOnlineSearch();
            },
            [this] {
                auto *screen = findTop<LQOnlineSearchViewController>();
                if (!screen || !screenShown(screen))
                    return false;
                // The search starts from the check because the screen must be up before its field
                // is filled. While the page index is still 0 a poll starts the search again; once
                // it has moved on, polls only wait for the rows.
                if (screen->pageIndex() == 0) {
                    screen->searchTextField().setText(QStringLiteral("耀星"));
                    screen->startSearch();
                }
                return screen->dataArray().size() >= 10;
            },
            kSearchWaitMs },
        { "online-search-empty",
            [] {
                if (auto *screen = findTop<LQOnlineSearchViewController>()) {
                    screen->searchTextField().setText(QStringLiteral("没有这个人"));
                    screen->startSearch();
                }
            },
            [] {
                auto *screen = findTop<LQOnlineSearchViewController>();
                // The hidden table is the sign of an empty result; the table was holding the
                // previous step's rows until then.
                return screen && screen->searchTableView().isHidden();
            },
            kSearchWaitMs },
        { "find-friends-back", [] { backToRoot(); },
            [] {
                // One controller left on the stack means that only the tab's root remains.
                return currentNavigation() && currentNavigation()->viewControllers().size() == 1;
            } },
    };
}
