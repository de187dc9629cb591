// A card step of the tour checks the card of the user its action tapped,
// while the room's audience keeps coming and going in between.
#include "LQRoomUsersManager.h"
#include "LQTourLook.h"

#include <gtest/gtest.h>

namespace
{

QVariantMap member(const QString &uid, int level)
{
    return { { "uid", uid }, { "level", QString::number(level) }, { "isnew", "0" },
        { "nickname", QStringLiteral("用户") + uid } };
}

class LQTourTappedCardTest : public ::testing::Test
{
protected:
    void SetUp() override { LQRoomUsersManager::resetDefaultHelper(); }
    void TearDown() override { LQRoomUsersManager::resetDefaultHelper(); }

    // The card as the room shows it: the user it was opened for.
    QString cardUid;
    TourTappedCard step = tourTappedCard([] { return tourFirstOtherOnline("me"); },
        [this](const QString &uid) { cardUid = uid; },
        [this](const QString &uid) { return cardUid == uid; });
};

TEST_F(LQTourTappedCardTest, ChecksTheTappedUserWhateverTheAudienceDoesMeanwhile)
{
    struct Case {
        const char *name;
        std::function<void()> audienceMoves;
    };
    const Case cases[] = {
        { "nobody moves", [] {} },
        // A higher level goes to the front of the strip: the first other user is someone else.
        { "a member enters ahead", [] { LQRoomUsersManager::userEnteredRoom(member("30", 40)); } },
        { "the tapped user leaves",
            [] {
                LQRoomUsersManager::userQuitRoom({ { "uid", "20" } });
            } },
        { "everyone leaves", [] { LQRoomUsersManager::clearAllData(); } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LQRoomUsersManager::resetDefaultHelper();
        LQRoomUsersManager::addOnlineUsersWithArray(
            { member("me", 1), member("20", 9), member("21", 3) });
        cardUid.clear();
        step.act();
        ASSERT_EQ(cardUid, "20");
        c.audienceMoves();
        EXPECT_TRUE(step.done());
    }
}

TEST_F(LQTourTappedCardTest, FailsWhileNoCardOrAnotherUsersCardShows)
{
    LQRoomUsersManager::addOnlineUsersWithArray({ member("me", 9), member("20", 1) });
    step.act();
    cardUid = "21";
    EXPECT_FALSE(step.done());
    cardUid.clear();
    EXPECT_FALSE(step.done());

    // An empty room: nobody was tapped, so no card can be the one.
    LQRoomUsersManager::clearAllData();
    step.act();
    EXPECT_FALSE(step.done());
}

} // namespace
