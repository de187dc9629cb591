// The one-to-one chat after the private-live sheet it opened has closed: the
// list is where it was, its rows below the title bar down to the input bar.
#include "AppScreenTestSupport.h"
#include "Button.h"
#include "LQChatInputView.h"
#include "LQChatTableView.h"
#include "LQChatToolView.h"
#include "LQDBCreateTable.h"
#include "LQDBTableCatalog.h"
#include "LQLiveHelper.h"
#include "LQLiveMainViewController.h"
#include "LQLivePushPrepareView.h"
#include "LQPrivateLiveStartView.h"
#include "LQSingleChatDBOperate.h"
#include "LQSingleChatScreenServices.h"
#include "LQSingleChatViewController.h"
#include "LQStorageTables.h"
#include "LQTextField.h"
#include "LQUserVerifyModel.h"
#include "NavigationController.h"

namespace
{

// Gives the chat what the case needs: a stored conversation with 10003 long enough to scroll, and
// a Live button that leads to the sheet without a server.
class ChatAfterPrivateLiveTest : public apptest::RoutedAppTest
{
protected:
    void SetUp() override
    {
        RoutedAppTest::SetUp();
        // The steps depend on each other: the catalog is filled before the tables are created from
        // it, and the rows below can be written once those tables exist.
        LQStorageTables::registerTables(LQDBTableCatalog::shared());
        auto verify = std::make_shared<LQUserVerifyModel>();
        verify->uid = "10001";
        LQCacheDataShare::shareStore()->setUserVerifyInfo(verify);
        ASSERT_TRUE(LQDBCreateTable::createBatabaseTables());
        // A conversation longer than the screen.
        LQSingleChatMessageList rows;
        // Odd rows come from the peer, even ones from the signed-in user, a minute apart. Row 1 is
        // m001 from 10003 at 1600000060000, row 2 is m002 from 10001. The zero padding keeps the
        // ids in the same order as text and as numbers: m002 sorts before m010.
        for (int i = 1; i <= 20; ++i) {
            auto row = std::make_shared<LQSingleChatMessageModel>();
            row->setValueWithDict(QVariantMap { { "cid", "2001" },
                { "msgid", QStringLiteral("m%1").arg(i, 3, 10, QChar('0')) },
                { "uid", i % 2 ? "10003" : "10001" },
                { "time", QString::number(1'600'000'000'000 + i * 60'000) },
                { "content", QStringLiteral("第%1条").arg(i) } });
            rows << row;
        }
        ASSERT_TRUE(LQSingleChatDBOperate::writeMultiDataToSingleChatTableWithFid("10003", rows));
        // The service says the peer has no private live of their own: the
        // chat offers to start one (the sheet).
        LQSingleChatScreenServices::shared().checkPrivateLive
            = [](const QString &, LQSingleChatScreenServices::LiveSuccess,
                  LQSingleChatScreenServices::Failure failure) { failure({}, -2); };
    }
    void TearDown() override
    {
        LQSingleChatScreenServices::reset();
        RoutedAppTest::TearDown();
    }
    // Follows the chain from the shared live helper and gives null as soon as a link is missing or
    // the sheet has no superview. A non-null result therefore means the sheet is in a view tree,
    // not merely built.
    static LQPrivateLiveStartView *sheet()
    {
        const auto &live = LQLiveHelper::getInstance().liveVC;
        LQLivePushPrepareView *prep = live ? live->livePushPrepareView.get() : nullptr;
        return prep && prep->privateStartView && prep->privateStartView->superview()
            ? prep->privateStartView.get()
            : nullptr;
    }
    // What a keyboard may move: the list's scroll offset, its insets and the input bar's frame.
    struct Place {
        QPointF offset;
        ui::EdgeInsets inset;
        QRectF bar;
    };
    // Copies the values out, so a Place taken earlier stays as it was while the chat is laid out
    // again.
    static Place placeOf(LQSingleChatViewController &chat)
    {
        return { chat.chatTableView()->contentOffset(), chat.chatTableView()->contentInset(),
            chat.chatInputView()->frame() };
    }
};

// The sheet's own keyboard (its introduction takes it by itself) and the
// chat's: once either is gone, the list ends at the input bar again.
TEST_F(ChatAfterPrivateLiveTest, TheListIsBackWhereItWasOnceAKeyboardGoes)
{
    LQRouter::openChat("10003", QStringLiteral("阿杰"));
    settle();
    auto *chat
        = dynamic_cast<LQSingleChatViewController *>(helper().navVevOzev()->topViewController());
    ASSERT_TRUE(chat);
    const Place before = placeOf(*chat);
    // A list that fits its view could rest at offset zero whatever the keyboard did, and comparing
    // offsets would then prove little.
    ASSERT_GT(before.offset.y(), 0) << "a conversation longer than the list, at its end";
    // Both cases run in turn on the same chat, so the second starts from what the first left. An
    // ASSERT inside a lambda leaves that lambda alone; the loop still goes on to its comparisons.
    const struct {
        const char *name;
        std::function<void()> raiseAndDrop;
    } cases[] = {
        { "the private-live sheet's",
            [this, chat] {
                tapView(*chat->chatInputView()->chatToolView().buttonForType(LQChatToolView::Live));
                settle();
                ASSERT_TRUE(sheet());
                // The field takes the keyboard by itself, so the test waits for the focus instead
                // of counting on a fixed time. The settle() after it lets the keyboard finish
                // rising before the sheet is closed.
                ASSERT_TRUE(lqtest::waitUntil(
                    [] { return sheet()->liveContentTextField().isFirstResponder(); }));
                settle();
                tapView(sheet()->closeButton());
                settle();
                ASSERT_FALSE(helper().navVevOzev()->presentedViewController());
            } },
        { "the chat's own",
            [this, chat] {
                chat->chatInputView()->becomeInputViewFirstResponder();
                settle();
                // Shows that the list has made room at the bottom, so the resign that follows has
                // something to undo.
                ASSERT_GT(chat->chatTableView()->contentInset().bottom, 0);
                chat->chatInputView()->resignInputViewFirstResponder();
                settle();
            } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.raiseAndDrop();
        ASSERT_EQ(helper().navVevOzev()->topViewController(), chat);
        // Compared with the place taken before the first case, not with the previous round, so
        // small shifts cannot add up unseen.
        const Place after = placeOf(*chat);
        EXPECT_EQ(after.inset.bottom, before.inset.bottom);
        EXPECT_EQ(after.offset, before.offset);
        EXPECT_EQ(after.bar, before.bar);
    }
}

} // namespace
