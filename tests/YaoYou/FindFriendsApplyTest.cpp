// A friend request sent from the request screen by one user reaches the other
// user's applications through the stand-in: 小明 (10001) asks 小红 (10002).
#include "FindFriendsFixture.h"
#include "FriendsApplyTableViewCell.h"
#include "LQAddFriendViewController.h"
#include "LQButton.h"
#include "LQFriendsApplyViewController.h"
#include "LQNameLevelView.h"
#include "LQTextView.h"
#include "Label.h"
#include "TableView.h"

namespace
{

class FindFriendsApplyTest : public FindFriendsScreenTest
{
protected:
    void sendRequest(const QString &to, const QString &message)
    {
        auto screen = std::make_shared<LQAddFriendViewController>();
        screen->uid = to;
        show(screen);
        // Key presses go to the window, so the text view must hold the focus before type runs.
        screen->messageTextView().becomeFirstResponder();
        type(message);
        tap(screen->confirmButton());
        waitSent("friend/apply.html", 1);
        // The local shared pointer keeps the screen alive after it is popped, so the two addresses
        // can be compared.
        ASSERT_NE(top(), screen.get()) << "the request was taken";
    }
    // The applications screen's rows, as drawn.
    QList<std::shared_ptr<FriendsApplyTableViewCell>> openApplications()
    {
        auto screen = std::make_shared<LQFriendsApplyViewController>();
        show(screen);
        waitSent("friend/applylist.html", 1);
        ui::TableView &table = *screen->xTableView();
        table.layoutIfNeeded();
        QList<std::shared_ptr<FriendsApplyTableViewCell>> rows;
        for (int row = 0; row < table.numberOfRowsInSection(0); ++row)
            rows << std::dynamic_pointer_cast<FriendsApplyTableViewCell>(
                table.cellForRowAtIndexPath({ 0, row }));
        return rows;
    }
};

TEST_F(FindFriendsApplyTest, ARequestFromTheScreenIsListedInTheOtherUsersApplications)
{
    // The second request of the same user replaces the first.
    const struct {
        QString typed;
        QString reason;
    } cases[] = { { "", LQAddFriendViewController::kPlaceholder }, { "我是小明", "我是小明" } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        signIn("10001");
        sendRequest("10002", c.typed);
        EXPECT_EQ(sent("friend/apply.html").at(0).value("reason").toString(), c.reason);

        signIn("10002");
        const auto rows = openApplications();
        int fromSender = 0;
        // A cell that is missing or of another type is null after the cast and counts as 0.
        for (const auto &row : rows)
            fromSender += row && row->model() && row->model()->uid == "10001" ? 1 : 0;
        // In the second round a 2 would mean that the first request was kept beside its
        // replacement.
        EXPECT_EQ(fromSender, 1);
        ASSERT_FALSE(rows.isEmpty());
        const auto &first = rows.first();
        ASSERT_TRUE(first && first->model());
        EXPECT_EQ(first->model()->uid, "10001") << "the newest application comes first";
        EXPECT_EQ(first->nameLevelView()->nameLabel()->text(), "小明");
        EXPECT_EQ(first->reasonLabel()->text(), c.reason);
        EXPECT_FALSE(first->acceptBtn()->isHidden()) << "open, to be accepted";
    }
}

} // namespace
