// The mention picker: the room's online users from 10021, one per uid, and
// a pick that closes the screen before it is handed on.
#include "BaseScreenTestSupport.h"
#include "LiveChatTestSupport.h"

#include "LQMentionTableViewCell.h"
#include "LQMentionViewController.h"
#include "LQSocketBarCenter.h"
#include "NavigationController.h"
#include "TableView.h"

using livechattest::roomFrame;

namespace
{

// Numbers are given as strings, and the nickname is derived from the uid, so a check can tell from
// the name alone which user it has: uid 4 is "用户4".
QVariantMap onlineUser(const QString &uid)
{
    return { { "uid", uid }, { "nickname", "用户" + uid }, { "face", "" }, { "sex", "1" },
        { "age", "22" } };
}

QVariantMap usersReply(const QStringList &uids)
{
    QVariantList users;
    for (const QString &uid : uids)
        users << onlineUser(uid);
    return { { "code", 1 }, { "users", users }, { "num", users.size() } };
}

// Counts how often the helper reports a handled reply, which tells a reply that changed nothing
// from one that was ignored.
class MentionRecorder : public LQMentionDataSourceHelperDelegate
{
public:
    int finished = 0;
    void dataSourceHelperFinishRequestData(LQMentionDataSourceHelper &) override { ++finished; }
};

class LQMentionViewControllerTest : public basetest::ScreenTest
{
protected:
    // The room must be set after the reset, since replies are matched against the centre's current
    // room. The reset also keeps a room left by an earlier test out of this one.
    void SetUp() override
    {
        ScreenTest::SetUp();
        LQSocketBarCenter::resetInstance();
        LQSocketBarCenter::getInstance().setRoomId(livechattest::kRoom.toInt());
    }
    void TearDown() override
    {
        LQSocketBarCenter::resetInstance();
        ScreenTest::TearDown();
    }
    // Sends the frame under its command number as the notification's name. The tests read the
    // result straight after the call, so they rely on it being handled before post returns.
    static void post(const LQSocketMessagePtr &frame)
    {
        LQNotificationCenter::sendNotificationWithName(
            QString::number(frame->cid), QVariant::fromValue(frame));
    }
    static QStringList uids(const LQMentionDataSourceHelper &helper)
    {
        QStringList all;
        for (const auto &user : helper.dataSource())
            all << user->uid;
        return all;
    }
};

TEST_F(LQMentionViewControllerTest, UsersArriveOncePerUidInTheOrderOfTheirFirstReply)
{
    // Nothing is requested here: the helper takes in replies from the moment it exists.
    LQMentionDataSourceHelper helper;
    MentionRecorder recorder;
    helper.delegate = &recorder;
    post(roomFrame(10021, usersReply({ "1", "2", "3" })));
    // The same users in reverse order must neither repeat nor reorder the list, as a user keeps
    // the place of the first reply that named them.
    post(roomFrame(10021, usersReply({ "3", "2", "1" })));
    EXPECT_EQ(uids(helper), QStringList({ "1", "2", "3" }));
    post(roomFrame(10021, usersReply({ "2", "4" })));
    EXPECT_EQ(uids(helper), QStringList({ "1", "2", "3", "4" }));
    EXPECT_EQ(helper.modelAtIndex(3)->nickname, QStringLiteral("用户4"));

    // This reply is for room 8002. Three replies for the own room came before it, so the count
    // must stay at 3.
    post(roomFrame(10021, usersReply({ "9" }), QStringLiteral("8002")));
    EXPECT_EQ(recorder.finished, 3) << "another room's list is not taken in";
    // The bare string "5" is skipped without losing the user after it. This reply and the empty
    // one that follows bring the count from 3 to 5.
    post(roomFrame(10021, { { "code", 1 }, { "users", QVariantList { "5", onlineUser("6") } } }));
    post(roomFrame(10021, { { "code", 1 } }));
    EXPECT_EQ(uids(helper), QStringList({ "1", "2", "3", "4", "6" }))
        << "an element that is not a user is skipped";
    EXPECT_EQ(recorder.finished, 5) << "a reply without users is told all the same";
}

TEST_F(LQMentionViewControllerTest, APickClosesTheScreenThenHandsOnTheUser)
{
    auto root = std::make_shared<ui::ViewController>();
    window->setRootViewController(root);
    auto picker = std::make_shared<LQMentionViewController>();
    QStringList picks;
    // The pick is recorded as "nickname/uid", so one string checks both values and their order.
    picker->willDismiss
        = [&](const QString &nickname, const QString &uid) { picks << nickname + "/" + uid; };
    root->presentViewController(std::make_shared<ui::NavigationController>(picker), false);
    advance(1000);
    // Posted once the picker is on screen; the layout after it makes the table read the new rows
    // before one is looked up.
    post(roomFrame(10021, usersReply({ "1", "2" })));
    window->layoutIfNeeded();
    ASSERT_EQ(picker->userTableView().numberOfRowsInSection(0), 2);
    auto *row = dynamic_cast<LQMentionTableViewCell *>(
        picker->userTableView().cellForRowAtIndexPath(ui::IndexPath { 0, 1 }).get());
    ASSERT_TRUE(row);
    EXPECT_EQ(row->nicknameLabel().text(), QStringLiteral("用户2"));

    tapView(*row);
    EXPECT_TRUE(picks.isEmpty()) << "only once the screen is gone";
    // Waits for the whole closing transition and one last frame, because the pick is handed on at
    // its end and not at the tap.
    advance(ui::ViewController::kPresentDurationMs + basetest::kLastFrameMs);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(picks, QStringList { QStringLiteral("用户2/2") });
}

TEST_F(LQMentionViewControllerTest, TheBackArrowClosesWithoutAPick)
{
    auto root = std::make_shared<ui::ViewController>();
    window->setRootViewController(root);
    auto picker = std::make_shared<LQMentionViewController>();
    int picks = 0;
    picker->willDismiss = [&](const QString &, const QString &) { ++picks; };
    root->presentViewController(std::make_shared<ui::NavigationController>(picker), false);
    advance(1000);
    EXPECT_EQ(picker->navigationItem().title(), LQMentionViewController::kTitle);
    // The arrow is the custom view of the first left bar item, so the tap goes to that view and
    // not to the item.
    tapView(*picker->navigationItem().leftBarButtonItems().front()->customView());
    advance(ui::ViewController::kPresentDurationMs + basetest::kLastFrameMs);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(picks, 0);
}

} // namespace
