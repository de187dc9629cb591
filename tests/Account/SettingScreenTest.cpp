/*
 * Checks the settings screen of a signed-in user: its rows and their texts, what a tap on them
 * opens or changes, and signing out. Each test opens the screen over a root and finds rows by
 * their title. Row texts are filled in when answers arrive, so tests that depend on them call
 * waitFilled after openSettings. Several tests change stored settings or the user data shared
 * through LQCacheDataShare, which the next screen opened then shows.
 */
#include "AccountScreenFixture.h"
#include "LQChangePasswordViewController.h"
#include "LQCustomSettingCell.h"
#include "LQSettingViewController.h"
#include "LQUserDefaultsStore.h"
#include "LQWebViewController.h"
#include "Label.h"
#include "Log.h"
#include "Switch.h"
#include "TableView.h"

#include <QUrlQuery>

namespace
{

class SettingScreenTest : public AccountScreenTest
{
protected:
    void SetUp() override
    {
        AccountScreenTest::SetUp();
        signInAsXiaoming();
        settleSignIn();
    }
    // A root screen under the settings, as in the drawer's tab.
    LQSettingViewController &openSettings()
    {
        // The root is made once per test. A later call pushes a new settings screen onto the same
        // stack and moves settings to it, so the helpers follow the newest one.
        if (!nav)
            show(std::make_shared<ui::ViewController>());
        settings = std::make_shared<LQSettingViewController>();
        nav->pushViewController(settings, false);
        advance(kSettleMs);
        return *settings;
    }
    void waitFilled()
    {
        // The version text appears last, after both answers, and so stands for the whole screen.
        // Each poll also moves the clock by 10 ms so that timed work can go on.
        ASSERT_TRUE(lqtest::waitUntil([this] {
            advance(10);
            return !rightText("版本").isEmpty();
        }));
    }
    std::shared_ptr<LQCustomSettingCell> row(const QString &title)
    {
        return settingRow(*settings, title);
    }
    QString rightText(const QString &title)
    {
        auto cell = row(title);
        return cell ? cell->item()->rightShowText : QStringLiteral("<none>");
    }
    QStringList titles()
    {
        QStringList list;
        for (const auto &group : settings->allGroups()) {
            for (const auto &item : group->items)
                list << item->title;
        }
        return list;
    }
    void tapRow(const QString &title) { tapSettingRow(*settings, title); }

    std::shared_ptr<LQSettingViewController> settings;
};

} // namespace

TEST_F(SettingScreenTest, RowsFillInOnceDetailsAndAccountsHaveArrived)
{
    for (const bool review : { false, true }) {
        SCOPED_TRACE(review);
        // Stored before the screen opens, since it decides the rows: under review the help row is
        // left out and the other nine stay in the same order.
        LQUserDefaultsStore::addUserDefaultsWithKey("AppStoreReviewStatus", review);
        openSettings();
        // Until the user's details arrive, the phone row reads as if no phone were bound.
        EXPECT_EQ(rightText("手机号"), "未绑定");
        EXPECT_EQ(rightText("版本"), "") << "the version waits for both answers";
        waitFilled();
        EXPECT_EQ(rightText("耀号"), "10001");
        EXPECT_EQ(rightText("手机号"), "13800000001");
        EXPECT_EQ(rightText("修改密码"), "* * * * * *");
        EXPECT_EQ(rightText("版本"), "耀耀 3.8.2");
        const QStringList expected = review
            ? QStringList { "耀号", "手机号", "修改密码", "黑名单", "声音提醒", "振动提醒", "版本",
                  "评分", "退出耀耀" }
            : QStringList { "耀号", "手机号", "修改密码", "黑名单", "声音提醒", "振动提醒", "版本",
                  "帮助", "评分", "退出耀耀" };
        EXPECT_EQ(titles(), expected) << "no binding strip, no launch-sound switch";
        EXPECT_EQ(settings->tableView()->numberOfSections(), 4);
        // Takes the screen off, so the next pass starts with a new one over the root.
        nav->popViewController(false);
        advance(kSettleMs);
    }
}

TEST_F(SettingScreenTest, PhoneAndPasswordRowsFollowTheBoundPhone)
{
    // With a phone: the phone row does nothing and the password row opens the change screen.
    openSettings();
    waitFilled();
    tapRow("手机号");
    EXPECT_EQ(top(), settings.get());
    tapRow("修改密码");
    EXPECT_TRUE(topAs<LQChangePasswordViewController>());
    nav->popToRootViewController(false);
    advance(kSettleMs);

    // Without one: the password row refuses, the phone row opens the binding
    // page with the uid and token escaped, and neither reaches the log.
    LQCacheDataShare::shareStore()->userDetailInfo()->phone.clear();
    // Each odd character would damage an unescaped address: "&" would begin another item and "#"
    // would cut the rest off as the fragment.
    const QString token = QStringLiteral("t&k=1 2#x");
    const QString originalToken = LQCacheDataShare::shareStore()->userVerifyInfo()->token;
    openSettings();
    waitFilled();
    EXPECT_EQ(rightText("手机号"), "未绑定");
    // Swapped in after the screen has filled, so that its own requests are over before the token
    // changes. The real one is put back at the end.
    LQCacheDataShare::shareStore()->userVerifyInfo()->token = token;
    tapRow("修改密码");
    EXPECT_EQ(toast(), "绑定手机后才能修改密码");
    EXPECT_EQ(top(), settings.get());
    // Drops the earlier lines, so the check below covers what opening the page logs.
    logLines.clear();
    tapRow("手机号");
    auto *page = topAs<LQWebViewController>();
    ASSERT_TRUE(page);
    const QUrl address(page->webUrlString());
    EXPECT_TRUE(address.path().endsWith("/withdraw/phone/readybind.html"))
        << address.toString().toStdString();
    const QUrlQuery query(address);
    EXPECT_EQ(query.queryItemValue("uid", QUrl::FullyDecoded), "10001");
    EXPECT_EQ(query.queryItemValue("token", QUrl::FullyDecoded), token);
    EXPECT_TRUE(address.fragment().isEmpty()) << "the token's '#' stays inside its item";
    // Looks for the start of the token both as it is and in its escaped form, since a logged
    // address would hold the latter.
    for (const QString &line : logLines)
        EXPECT_FALSE(line.contains("t&k") || line.contains("t%26k")) << line.toStdString();
    LQCacheDataShare::shareStore()->userVerifyInfo()->token = originalToken;
}

TEST_F(SettingScreenTest, AFlippedSwitchIsStoredAtOnceAndShownOnReopening)
{
    // Both switches start from a known state, whatever was stored before. With both on, a change
    // to the wrong one would show.
    LQUserDefaultsStore::addUserDefaultsWithKey(LQSettingViewController::kSoundKey, true);
    LQUserDefaultsStore::addUserDefaultsWithKey(LQSettingViewController::kVibrateKey, true);
    openSettings();
    ui::Switch *sound = row("声音提醒")->theSwitch();
    ASSERT_TRUE(sound->isOn());
    tap(*sound);
    advance(kSettleMs);
    EXPECT_FALSE(
        LQUserDefaultsStore::readUserDefaultsWithKey(LQSettingViewController::kSoundKey).toBool());
    EXPECT_TRUE(LQUserDefaultsStore::readUserDefaultsWithKey(LQSettingViewController::kVibrateKey)
                    .toBool());
    nav->popViewController(false);
    advance(kSettleMs);
    // This is a new screen object, so its switches can show the flip only by reading it back from
    // the store.
    openSettings();
    EXPECT_FALSE(row("声音提醒")->theSwitch()->isOn());
    EXPECT_TRUE(row("振动提醒")->theSwitch()->isOn());
}

TEST_F(SettingScreenTest, RatingOpensTheStorePageOutside)
{
    auto &shared = platform::Settings::shared();
    // The store address is shared by the whole process, so the old value is kept and restored for
    // later tests.
    const QString before = shared.value("app-store-url");
    shared.set("app-store-url", "https://apps.example.com/lqclient?action=write-review");
    openSettings();
    tapRow("评分");
    // Compares the whole list, so the address must be opened exactly once and unchanged. The
    // settings screen stays on top, as the page opens outside the app.
    EXPECT_EQ(
        shell.openedUrls, QStringList { "https://apps.example.com/lqclient?action=write-review" });
    EXPECT_EQ(top(), settings.get());
    shared.set("app-store-url", before);
}

TEST_F(SettingScreenTest, OnlyConfirmSignsOutAndAStartPageFollows)
{
    openSettings();
    waitFilled();
    tapRow("退出耀耀");
    auto asked = alert("是否退出耀耀?");
    ASSERT_TRUE(asked);
    // Button 0 cancels: the user stays signed in and no start page is asked for, so the count of 1
    // further down belongs to the confirmed try.
    tapAlertButton(*asked, 0);
    EXPECT_TRUE(LQLoginHelper::shareStore().isSignedIn());
    EXPECT_EQ(shell.startPages, 0);
    EXPECT_EQ(top(), settings.get());

    tapRow("退出耀耀");
    asked = alert("是否退出耀耀?");
    ASSERT_TRUE(asked);
    // Button 1 confirms. The sign-out, the dismissal and the start page are checked straight after
    // the tap, with no waiting in between.
    tapAlertButton(*asked, 1);
    EXPECT_FALSE(LQLoginHelper::shareStore().isSignedIn());
    EXPECT_EQ(shell.dismissals, 1);
    EXPECT_EQ(shell.startPages, 1);
    EXPECT_EQ(nav->viewControllers().size(), 1u)
        << "no screen of the signed-out user stays on the stack";
}
