// The nickname and remark editor against the stand-in, driven by typing and taps.
#include "AccountScreenFixture.h"
#include "LQButton.h"
#include "LQChangeNameViewController.h"
#include "LQDBCreateTable.h"
#include "LQYaoYouCacheOperate.h"
#include "LQZoneDBOperate.h"
#include "Label.h"

namespace
{

// Signs in with a uid and token directly instead of running the login pipeline. handedBack
// collects the texts the editor passes to its clickBlock, and recharges counts the router's calls
// for the recharge page.
class ChangeNameScreenTest : public AccountScreenTest
{
protected:
    void SetUp() override
    {
        AccountScreenTest::SetUp();
        signIn("10001", "standin-token-10001");
        // The tests read the saved names back from the local tables, so these must exist first.
        ASSERT_TRUE(LQDBCreateTable::createBatabaseTables());
        // A plain screen lies under the editor, so that there is something to pop back to after a
        // save.
        show(std::make_shared<ui::ViewController>());
        LQRouter::shared().recharge = [this] { ++recharges; };
    }
    // Type 0 edits the own nickname and type 1 the remark on the friend fid. The fields are set
    // before the push because the view is built from them. The stack owns the screen, so the
    // returned pointer must not be used once the screen has popped.
    LQChangeNameViewController *open(int type, const QString &name, const QString &fid = {})
    {
        auto screen = std::make_shared<LQChangeNameViewController>();
        screen->changeType = type;
        screen->name = name;
        screen->fid = fid;
        screen->clickBlock = [this](const QString &text) { handedBack << text; };
        nav->pushViewController(screen, false);
        advance(kSettleMs);
        return screen.get();
    }
    QStringList handedBack;
    int recharges = 0;
};

TEST(ChangeNameRulesTest, CounterAndTrimming)
{
    struct Counter {
        QString text;
        int n;
    };
    // A Chinese character counts as one and two Latin letters share one, rounded up: "abc" gives
    // 2. The count stops at 6, so seven Chinese characters still show 6.
    for (const Counter &c : { Counter { "", 0 }, Counter { "a", 1 }, Counter { "abc", 2 },
             Counter { "小明", 2 }, Counter { "abcdefghijkl", 6 }, Counter { "六个中文字符", 6 },
             Counter { "七个中文字符呀", 6 } }) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(LQChangeNameViewController::counterMarkup(c.text),
            QString("[color=#FF6600]%1[/color]/6").arg(c.n));
    }
    struct Trim {
        QString in, out;
    };
    // Spaces, tabs and the ideographic space U+3000 go from both ends. A space inside the name
    // stays, and so does a trailing newline.
    for (const Trim &t : { Trim { " 小 明 ", "小 明" }, Trim { "\t\u3000名\u3000", "名" },
             Trim { "   ", "" }, Trim { "a\n", "a\n" } }) {
        SCOPED_TRACE(t.in.toStdString());
        EXPECT_EQ(LQChangeNameViewController::trimmedName(t.in), t.out);
    }
}

TEST_F(ChangeNameScreenTest, StartingTextIsCutToTwelveBytesAndTypingPastThemIsUndone)
{
    // At two bytes for each Chinese character the eight take sixteen bytes, so only the first six
    // fit into twelve.
    LQChangeNameViewController *screen = open(0, "八个中文字符名字");
    EXPECT_EQ(screen->title(), "修改昵称");
    EXPECT_FALSE(screen->promptLabel()->isHidden());
    EXPECT_EQ(screen->textField()->text(), "八个中文字符");
    EXPECT_EQ(screen->tipLabel()->attributedText().string(), "6/6");
    EXPECT_TRUE(screen->textField()->isFirstResponder());

    screen->textField()->setText("");
    // Thirteen letters are typed one by one; the thirteenth would pass twelve bytes and is taken
    // back.
    typeInto(screen->textField(), "abcdefghijklm");
    EXPECT_EQ(screen->textField()->text(), "abcdefghijkl");
    EXPECT_EQ(screen->tipLabel()->attributedText().string(), "6/6");

    LQChangeNameViewController *remark = open(1, "");
    EXPECT_EQ(remark->title(), "修改备注");
    EXPECT_TRUE(remark->promptLabel()->isHidden());
    EXPECT_EQ(remark->tipLabel()->attributedText().string(), "0/6");
}

TEST_F(ChangeNameScreenTest, ARenameIsSentTrimmedAndReportedDoneEvenWhenTheRefreshFails)
{
    LQChangeNameViewController *blank = open(0, "小明");
    // Only blanks, which trim to nothing, so the screen refuses the name itself and no request
    // goes out.
    blank->textField()->setText("\u3000 ");
    clearToast();
    tap(*blank->saveButton());
    EXPECT_EQ(toast(), LQChangeNameViewController::kLengthRefusal);
    EXPECT_TRUE(sent("user/upnickname.html").isEmpty());

    blank->textField()->setText(" 明 明 ");
    // The rename succeeds but the profile read after it fails; the new name must still be handed
    // back and the screen must still pop.
    service.failNextProfileRead();
    tap(*blank->saveButton());
    EXPECT_FALSE(blank->saveButton()->isUserInteractionEnabled()) << "busy until the answer";
    // A second tap before the answer must not send a second rename, which the request count below
    // checks.
    tap(*blank->saveButton());
    ASSERT_TRUE(lqtest::waitUntil([&] { return !handedBack.isEmpty(); }));
    advance(kSettleMs);
    EXPECT_EQ(handedBack, QStringList { "明 明" });
    EXPECT_EQ(sent("user/upnickname.html").size(), 1) << "one paid rename";
    EXPECT_EQ(sent("user/upnickname.html")[0].value("nickname").toString(), "明 明");
    EXPECT_FALSE(dynamic_cast<LQChangeNameViewController *>(top())) << "the screen popped";
    // The table can get the new nickname after the screen has gone, so this waits for it instead
    // of checking once.
    EXPECT_TRUE(lqtest::waitUntil([] {
        return LQZoneDBOperate::selectZoneInfosTableWithUid("10001")->nickname == "明 明";
    })) << "the own record is still read again";
}

TEST_F(ChangeNameScreenTest, TooFewOrangeDiamondsOffersTheRechargeHalfASecondLater)
{
    // Replaces the account from SetUp with one whose balance is too low for a rename.
    signIn("10004", "standin-token-10004");
    LQChangeNameViewController *screen = open(0, "微信用户");
    screen->textField()->setText("阿四");
    tap(*screen->saveButton());
    // The save button coming back to life marks the answer. The alert must not be up yet at that
    // moment, only after the delay.
    ASSERT_TRUE(
        lqtest::waitUntil([&] { return screen->saveButton()->isUserInteractionEnabled(); }));
    EXPECT_FALSE(alert("橙钻不足"));
    advance(LQChangeNameViewController::kAlertDelayMs);
    const auto shown = alert("橙钻不足");
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->message(), "您的橙钻不足, 无法改名");
    // Button 1 is the one that leads to the recharge page.
    tapAlertButton(*shown, 1);
    EXPECT_EQ(recharges, 1);
    EXPECT_EQ(top(), screen) << "the name screen stays, with the typed text";
    EXPECT_EQ(screen->textField()->text(), "阿四");
    EXPECT_TRUE(handedBack.isEmpty());
}

TEST_F(ChangeNameScreenTest, ARemarkMayBeEmptyAndTheReturnKeySaves)
{
    bool synced = false;
    // Loads the friends into the local table first, since the last check reads the row of friend
    // 10102 from it.
    LQYaoYouCacheOperate::updateYaoYouDataToDataBase([&synced] { synced = true; }, {});
    ASSERT_TRUE(StandinSessionTest::settle(synced));
    LQChangeNameViewController *screen = open(1, "红红", "10102");
    // Trims to an empty text, which a nickname may not be but a remark may: it clears the remark.
    screen->textField()->setText("   ");
    screen->textField()->becomeFirstResponder();
    // Calls the return key's handler directly; no save button is tapped in this test.
    EXPECT_TRUE(screen->textFieldShouldReturn(*screen->textField()));
    ASSERT_TRUE(lqtest::waitUntil([&] { return !handedBack.isEmpty(); }));
    advance(kSettleMs);
    EXPECT_EQ(handedBack, QStringList { "" });
    ASSERT_EQ(sent("friend/upmarkname.html").size(), 1);
    EXPECT_EQ(sent("friend/upmarkname.html")[0].value("fid").toString(), "10102");
    EXPECT_EQ(sent("friend/upmarkname.html")[0].value("markname").toString(), "");
    // The remark is kept in two places, the zone record and the friend row, and both must be
    // cleared.
    EXPECT_EQ(LQZoneDBOperate::selectZoneInfosTableWithUid("10102")->markName, "");
    EXPECT_EQ(LQYaoYouDBOperate::selectFriendInfosWithUid("10102")->markname, "");
}

} // namespace
