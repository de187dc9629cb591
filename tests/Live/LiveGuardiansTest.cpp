// The header's guardian button of a watched room against the stand-in: the
// room's guardians over the live screen, a guardian's space pushed on it.
#include "Button.h"
#include "LQGuardianListView.h"
#include "LQLiveFunctionView.h"
#include "LQLiveHeaderView.h"
#include "LQLiveRoomParts.h"
#include "LQNotificationCenter.h"
#include "LQRouter.h"
#include "LiveRoomTestSupport.h"
#include "TableView.h"

namespace
{

class LiveGuardiansTest : public liveroomtest::LiveRoomTest
{
protected:
    void TearDown() override
    {
        // The route set by the test refers to its local variables, which are gone once the test
        // body ends, so it is dropped first.
        LQRouter::reset();
        parts.reset();
        LiveRoomTest::TearDown();
    }
    std::shared_ptr<LQLiveRoomParts> parts;
};

TEST_F(LiveGuardiansTest, TheGuardianButtonShowsTheRoomsGuardiansAndARowPushesASpace)
{
    QStringList pushed;
    // Stands in for opening the space: it records the uid and checks that the push would go onto
    // the live screen's own navigation.
    LQRouter::shared().zoneOn = [&](ui::NavigationController &nav, const QString &uid) {
        pushed << uid;
        EXPECT_EQ(&nav, screen->navigationController());
    };
    parts = LQLiveRoomParts::install(screen);
    LQLiveHelper::startPlayLiveWithRoomId("10201", {}, {});
    ASSERT_TRUE(waitFor([&] { return inRoom("10201") && rooms().isLiving(); }));

    ui::Button &bonds = parts->functionView().liveHeaderView().bondsImageView();
    parts->functionView().setContentOffset(QPointF(parts->functionView().width(), 0));
    tap(bonds);
    const auto popup = screen->guardianListView;
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->uid(), "10201");
    EXPECT_EQ(popup->superview(), screen->view().get());
    // The first tap disables the button for a while, so the next tap must leave the same popup in
    // place; the wait below sees it enabled again.
    EXPECT_FALSE(bonds.isEnabled());
    tap(bonds);
    EXPECT_EQ(screen->guardianListView, popup) << "a second tap within 0.5 s does nothing";
    ASSERT_TRUE(waitFor([&] { return bonds.isEnabled(); }, 2000));

    ASSERT_TRUE(waitFor([&] { return popup->dataModelArray().size() == 30; }));
    EXPECT_EQ(sent("rank/guard.html").first().value("user").toString(), "10201");
    // Index 3 is the fourth of the 30 guardians loaded. The popup has to stay on the screen
    // beneath the pushed space.
    popup->onClickWithIndex(3);
    EXPECT_EQ(pushed, QStringList({ popup->dataModelArray().at(3)->uid }));
    EXPECT_EQ(popup->superview(), screen->view().get());

    // Switching rooms closes the popup.
    LQNotificationCenter::sendNotificationWithName(
        QStringLiteral("SwitchLive"), QVariantMap { { "roomId", "10201" } });
    // The notification names the room already being watched, so the popup closes on the notice
    // itself, even without a change of room.
    ASSERT_TRUE(waitFor([&] { return !popup->superview(); }));
}

} // namespace
