// Another user's space record as the one who asks sees it: whether they
// follow that user's room, and the fans it counts.
#include "StandinTestSupport.h"

using namespace standintest;

namespace
{

class StandinZoneTest : public StandinTest
{
protected:
    QVariantMap other(const QString &fid, const QString &asker = QStringLiteral("10001"))
    {
        return post("zone/other_v2.html", { { "fid", fid } }, asker).value("data").toMap();
    }
    int fansListed(const QString &uid)
    {
        int count = 0;
        for (int page = 1;; ++page) {
            const QVariantMap reply
                = post("zone/follow.html", { { "userid", uid }, { "page", page } }, "10001");
            count += int(reply.value("data").toList().size());
            if (page >= reply.value("totalpage").toInt())
                return count;
        }
    }
};

TEST_F(StandinZoneTest, ARoomIsFollowedOnlyByWhoFollowedIt)
{
    struct Step {
        const char *path; // none: only look
        const char *asker;
        const char *isLike;
    };
    const Step steps[] = {
        { nullptr, "10001", "0" }, // never followed, whatever the seed
        { "room/like.html", "10001", "1" },
        { nullptr, "10002", "0" }, // another user did not
        { "room/unlike.html", "10001", "0" },
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(std::string(s.path ? s.path : "look") + " by " + s.asker);
        if (s.path)
            EXPECT_EQ(post(s.path, { { "roomId", "10003" } }, s.asker).value("code").toInt(), 1);
        EXPECT_EQ(other("10003", s.asker).value("isLike").toString(), s.isLike);
    }
}

TEST_F(StandinZoneTest, TheFansCountIsTheFansListed)
{
    const QVariantMap own = post("zone/own_v2.html", {}, "10001").value("data").toMap();
    EXPECT_EQ(own.value("follow").toInt(), fansListed("10001"));
    EXPECT_EQ(fansListed("10001"), 5);
    EXPECT_EQ(other("10003").value("follow").toInt(), fansListed("10003"));
}

} // namespace
