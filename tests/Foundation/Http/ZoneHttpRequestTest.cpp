// The personal-space and profile requests against the stand-in service.
#include "LQCacheDataShare.h"
#include "LQZoneHttpRequest.h"
#include "Settings.h"
#include "SignedInStandinTest.h"
#include "StandinService.h"

namespace
{

using Zone = LQZoneHttpRequest;

// What one request answered, and how often.
struct ZoneAnswer {
    int successes = 0;
    int failures = 0;
    QString msg;
    int code = 0;
    // Everything is kept as text, with numbers put through QString::number, so one list type fits
    // the differing callbacks and the case tables.
    QStringList values;
};

// Stores message and code together, because the tables expect a failure as exactly that pair. The
// answer is held by reference and must outlive the request.
Zone::Failure zoneFailure(ZoneAnswer &a)
{
    return [&a](const QString &msg, int code) { ++a.failures, a.msg = msg, a.code = code; };
}

Zone::Done zoneDone(ZoneAnswer &a)
{
    // For requests whose success brings no data: values stays empty, and the table has to expect
    // {}.
    return [&a] { ++a.successes; };
}

// For requests that answer with a picture key and a code; the two are stored in that order.
Zone::KeySuccess zoneKey(ZoneAnswer &a)
{
    return [&a](const QString &key, int code) {
        ++a.successes, a.values = { key, QString::number(code) };
    };
}

// Reads one field from each model by its name and keeps the list order, so a comparison covers
// order and count too. The pointers are used without a check and must not be null.
template <class M>
QStringList zoneFieldOf(const QList<std::shared_ptr<M>> &models, const QString &field)
{
    QStringList values;
    for (const auto &m : models)
        values << m->valueForKey(field).toString();
    return values;
}

// Runs tables of cases: a case names the user, the call, the request that must go out and the
// answer that must come back. run works through them one by one against the same service, so what
// one case changes is there for the next. A new case therefore has to be placed with care.
class ZoneHttpRequestTest : public SignedInStandinTest
{
protected:
    // Waits for the answer when a request went out; checks it came once.
    void settle(const ZoneAnswer &a, bool sent)
    {
        // Without a request there may be no answer at all, as in the cases marked -1, so waiting
        // for one would just run into the timeout.
        if (sent) {
            ASSERT_TRUE(lqtest::waitUntil([&a] { return a.successes + a.failures > 0; }));
        }
        advance(10);
        // The condition is never true, so this waits out its whole limit and gives a late second
        // answer, or an unwanted request, the chance to appear.
        lqtest::waitUntil([] { return false; }, 30);
        // At most one rather than exactly one, because silence is valid for some cases; run checks
        // which answer was due.
        EXPECT_LE(a.successes + a.failures, 1) << "answered more than once";
    }

    // The tables fill this by position, so moving or inserting a field shifts the values of all
    // cases.
    struct Case {
        const char *name;
        QString uid; // signed in as
        std::function<void(ZoneAnswer &)> call;
        QString path; // empty: nothing may be sent
        QVariantMap params; // sent, among the common ones
        QStringList parts; // file parts sent
        QStringList absent; // parameters that must not be sent
        int successes; // 1 success, 0 failure, -1 neither callback
        QStringList values; // what success received, or {msg, code} of the failure
    };

    // An ASSERT that fails in here ends run and skips the remaining cases, but the calling test
    // still goes on to its own checks afterwards.
    void run(const QList<Case> &cases)
    {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            signIn(c.uid);
            // Cleared after signing in, so that only the request made by the case itself is
            // counted below.
            service.api().clearReceived();
            // The log is emptied for each case too. After the loop it holds only lines from the
            // last case.
            logLines.clear();
            ZoneAnswer a;
            c.call(a);
            settle(a, !c.path.isEmpty());
            // For -1 neither callback may have fired, and values is not compared.
            if (c.successes < 0) {
                EXPECT_EQ(a.successes + a.failures, 0);
            } else if (c.successes == 1) {
                // Prints the failure's message when a success was expected, which tells why the
                // request was turned down.
                EXPECT_EQ(a.successes, 1) << a.msg.toStdString();
                EXPECT_EQ(a.values, c.values);
            } else {
                EXPECT_EQ(a.failures, 1);
                // Message and code are joined into a pair, so { "参数为空", "-1000" } in a table
                // checks both at once.
                EXPECT_EQ((QStringList { a.msg, QString::number(a.code) }), c.values);
            }
            const QList<StandinHttpRequest> &received = service.api().received();
            // A case without a path ends here, as there is no received[0] to look at.
            if (c.path.isEmpty()) {
                EXPECT_TRUE(received.isEmpty()) << received.value(0).path.toStdString();
                continue;
            }
            ASSERT_EQ(received.size(), 1);
            EXPECT_EQ(received[0].path, c.path);
            // Only the listed parameters are compared, and others may be present. That is why a
            // parameter that must not be sent needs its own entry in absent.
            for (auto it = c.params.cbegin(); it != c.params.cend(); ++it)
                EXPECT_EQ(received[0].params.value(it.key()).toString(), it.value().toString())
                    << it.key().toStdString();
            for (const QString &key : c.absent)
                EXPECT_FALSE(received[0].params.contains(key)) << key.toStdString();
            // Part names are collected in the order received and compared for each case that
            // sends, so an empty parts list means that no file may be attached.
            QStringList parts;
            for (const StandinUploadPart &part : received[0].parts)
                parts << part.name;
            EXPECT_EQ(parts, c.parts);
        }
    }
};

// The order of the table matters: the sex can be changed once, a nickname stays changed, and the
// area case expects the birthday set just before it.
TEST_F(ZoneHttpRequestTest, RecordsAndProfileEdits)
{
    // A factory rather than a callback, because run creates a new ZoneAnswer for each case and the
    // recorder has to be bound to that one.
    const auto zone = [](ZoneAnswer &a) {
        return [&a](const std::shared_ptr<LQZoneInfosModel> &z, int code) {
            // imgs.value(0) turns into an empty text when there are no pictures, so the comparison
            // fails without an access past the end.
            ++a.successes,
                a.values = { z->uid, z->nickname, z->imgs.value(0).toString(), z->markName,
                    QString::number(code) };
        };
    };
    // Records address and birthday together, so a case that edits one also shows that the other
    // was left as it was.
    const auto user = [](ZoneAnswer &a) {
        return [&a](const std::shared_ptr<LQUserInfosModel> &u, int code) {
            ++a.successes, a.values = { u->uid, u->addr, u->birth, QString::number(code) };
        };
    };
    const QList<Case> cases {
        { "own record", "10001",
            [zone](ZoneAnswer &a) { Zone::getMyZoneInfosSuccess(zone(a), zoneFailure(a)); },
            "zone/own_v2.html", {}, {}, { "fid" }, 1,
            { "10001", "小明", "zone/10001-a.jpg", "", "1" } },
        { "other record", "10001",
            [zone](ZoneAnswer &a) {
                Zone::getOtherZoneInfosWithFid("10002", zone(a), zoneFailure(a));
            },
            "zone/other_v2.html", { { "fid", "10002" } }, {}, {}, 1,
            // No remark: 10002 is no friend of 10001's.
            { "10002", "小红", "zone/10002-a.jpg", "", "1" } },
        { "other record without fid", "10001",
            [zone](ZoneAnswer &a) { Zone::getOtherZoneInfosWithFid("", zone(a), zoneFailure(a)); },
            "", {}, {}, {}, 0, { "参数为空", "-1000" } },
        { "unknown user's record", "10001",
            [zone](ZoneAnswer &a) {
                // A well-formed but unknown id is sent and comes back with the server's -11,
                // whereas the empty id above is refused with -1000 before anything goes out.
                Zone::getOtherZoneInfosWithFid("99999", zone(a), zoneFailure(a));
            },
            "zone/other_v2.html", { { "fid", "99999" } }, {}, {}, 0, { "没有找到用户", "-11" } },
        { "empty nickname", "10001",
            [](ZoneAnswer &a) {
                Zone::updateUserNicknameWithNickname("", zoneDone(a), zoneFailure(a));
            },
            "", {}, {}, {}, 0, { "参数为空", "-1000" } },
        { "taken nickname", "10001",
            [](ZoneAnswer &a) {
                // This name belongs to 10002, as the record read above shows, so the server
                // refuses it as a duplicate.
                Zone::updateUserNicknameWithNickname("小红", zoneDone(a), zoneFailure(a));
            },
            "user/upnickname.html", { { "nickname", "小红" } }, {}, {}, 0, { "昵称重复", "-8" } },
        { "rename without orange diamonds", "10004",
            [](ZoneAnswer &a) {
                // Needs user 10004, who cannot pay. The check after the run expects that user's 5
                // diamonds to be untouched by the refusal.
                Zone::updateUserNicknameWithNickname("阿四", zoneDone(a), zoneFailure(a));
            },
            "user/upnickname.html", { { "nickname", "阿四" } }, {}, {}, 0, { "橙钻不足", "-100" } },
        { "rename", "10001",
            [](ZoneAnswer &a) {
                // The one rename in the table that goes through, and so the one behind the
                // nickname and balance checked after the run.
                Zone::updateUserNicknameWithNickname("明明", zoneDone(a), zoneFailure(a));
            },
            "user/upnickname.html", { { "nickname", "明明" } }, {}, {}, 1, {} },
        { "sex not changed yet", "10001",
            [](ZoneAnswer &a) {
                // Asked before the change and expects 0. The same call after the change expects 1.
                Zone::getIsUpdatedSexWithSuccess(
                    [&a](int u) { ++a.successes, a.values = { QString::number(u) }; },
                    zoneFailure(a));
            },
            "user/isupsex.html", {}, {}, {}, 1, { "0" } },
        { "sex change", "10001",
            [](ZoneAnswer &a) { Zone::updateUserSexWithSex(0, zoneDone(a), zoneFailure(a)); },
            "user/upsex.html", { { "sex", "0" } }, {}, {}, 1, {} },
        { "sex changed", "10001",
            [](ZoneAnswer &a) {
                // By now the case before has changed the sex. The next case tries again: its
                // request is sent, and the server answers with -1010.
                Zone::getIsUpdatedSexWithSuccess(
                    [&a](int u) { ++a.successes, a.values = { QString::number(u) }; },
                    zoneFailure(a));
            },
            "user/isupsex.html", {}, {}, {}, 1, { "1" } },
        { "second sex change", "10001",
            [](ZoneAnswer &a) { Zone::updateUserSexWithSex(1, zoneDone(a), zoneFailure(a)); },
            "user/upsex.html", { { "sex", "1" } }, {}, {}, 0, { "性别只能修改一次", "-1010" } },
        { "birthday", "10001",
            [user](ZoneAnswer &a) {
                // Type 1 sends the value as birth and leaves addr out. The answer still holds the
                // address, so the reply carries the user's other fields as well.
                Zone::updateUserInfoWithType(1, "1996-06-06", user(a), zoneFailure(a));
            },
            "user/upuserinfo.html", { { "birth", "1996-06-06" } }, {}, { "addr" }, 1,
            { "10001", "上海市", "1996-06-06", "1" } },
        { "area", "10001",
            [user](ZoneAnswer &a) {
                // Type 0 sends the value as addr. The birthday expected back is the one stored by
                // the previous case, which shows that this edit did not clear it.
                Zone::updateUserInfoWithType(0, "湖北 武汉", user(a), zoneFailure(a));
            },
            "user/upuserinfo.html", { { "addr", "湖北 武汉" } }, {}, { "birth" }, 1,
            { "10001", "湖北 武汉", "1996-06-06", "1" } },
        { "empty profile value", "10001",
            [user](ZoneAnswer &a) { Zone::updateUserInfoWithType(1, "", user(a), zoneFailure(a)); },
            "", {}, {}, {}, 0, { "参数为空", "-1000" } },
        { "unknown profile type", "10001",
            [user](
                ZoneAnswer &a) { Zone::updateUserInfoWithType(4, "x", user(a), zoneFailure(a)); },
            "", {}, {}, {}, 0, { "参数为空", "-1000" } },
    };
    run(cases);
    // Looked up after the run, so the stored user shows the effect of all cases.
    const StandinUsers::User *me = service.users().byUid("10001");
    EXPECT_EQ(me->profile.value("nickname").toString(), "明明");
    EXPECT_EQ(me->profile.value("diamond").toString(), "490") << "one paid rename";
    // The refused rename took nothing from this user.
    EXPECT_EQ(service.users().byUid("10004")->profile.value("diamond").toString(), "5");
}

TEST_F(ZoneHttpRequestTest, PicturesRelationsAndReports)
{
    // The space after \xd8 also ends the escape. A hex digit placed directly behind it would be
    // read as part of the same escape.
    const QByteArray jpeg("\xff\xd8 jpeg bytes");
    // Upload keys are fresh each run: the folder they are filed under.
    const auto folder = [](ZoneAnswer &a) {
        return [&a](const QString &key, int code) {
            // Keeps the part before the first slash: a key such as zone/abc.jpg is recorded as
            // zone.
            ++a.successes, a.values = { key.section('/', 0, 0), QString::number(code) };
        };
    };
    // Tells a null group id from an empty one, which a comparison of QStrings cannot do. A group 1
    // gives "1" and "set"; no group gives an empty text and "null".
    const auto setid = [](ZoneAnswer &a) {
        return [&a](const QString &id) {
            ++a.successes, a.values = { id, id.isNull() ? "null" : "set" };
        };
    };
    // These cases share the photos, the head picture and the blacklist of one service. The counts
    // and positions checked after the run depend on which cases are here and in what order.
    const QList<Case> cases {
        { "head upload", "10001",
            [jpeg, folder](
                ZoneAnswer &a) { Zone::updateUserHeadWithImage(jpeg, folder(a), zoneFailure(a)); },
            "zone/upload/face.html", {}, { "face" }, { "face" }, 1, { "face", "1" } },
        { "photo upload", "10001",
            [jpeg, folder](
                ZoneAnswer &a) { Zone::uploadZoneImageWithImage(jpeg, folder(a), zoneFailure(a)); },
            "zone/upload/img.html", { { "face", "false" } }, { "file" }, {}, 1, { "zone", "1" } },
        { "upload without data", "10001",
            [](ZoneAnswer &a) {
                // Uses the longer overload with empty data. The refusal comes before a request is
                // made, so no photo is added to the final count.
                Zone::uploadZoneImageWithImage(QByteArray(), true, {}, zoneKey(a), zoneFailure(a));
            },
            "", {}, {}, {}, 0, { "图片为空", "-1000" } },
        { "photo as head", "10001",
            [](ZoneAnswer &a) {
                // Comes after the head upload and replaces its result, so the final check expects
                // this key as the face.
                Zone::settingUserHeadWithUrl("zone/10001-b.jpg", zoneKey(a), zoneFailure(a));
            },
            "zone/setting/img/face.html", { { "resource", "zone/10001-b.jpg" } }, {}, {}, 1,
            { "zone/10001-b.jpg", "1" } },
        { "head without key", "10001",
            [](ZoneAnswer &a) { Zone::settingUserHeadWithUrl("", zoneKey(a), zoneFailure(a)); }, "",
            {}, {}, {}, 0, { "参数为空", "-1000" } },
        { "photo deletion", "10001",
            [](ZoneAnswer &a) {
                // Deletes a different photo from the one just made the head picture, so the head
                // remains valid and 10001-b.jpg moves to the front of the seeded photos.
                Zone::deleteUserPhotosWithUrl("zone/10001-a.jpg", zoneKey(a), zoneFailure(a));
            },
            "zone/delete/img.html", { { "resource", "zone/10001-a.jpg" } }, {}, {}, 1,
            { "zone/10001-a.jpg", "1" } },
        { "deletion without key", "10001",
            [](ZoneAnswer &a) { Zone::deleteUserPhotosWithUrl("", zoneKey(a), zoneFailure(a)); },
            "", {}, {}, {}, 0, { "参数为空", "-1000" } },
        { "blacklisting", "10001",
            [](ZoneAnswer &a) { Zone::doFriendBlackWithFid("10002", zoneDone(a), zoneFailure(a)); },
            "friend/black.html", { { "fid", "10002" } }, {}, {}, 1, {} },
        { "blacklisting without fid", "10001",
            [](ZoneAnswer &a) { Zone::doFriendBlackWithFid("", zoneDone(a), zoneFailure(a)); }, "",
            {}, {}, {}, 0, { "参数为空", "-1000" } },
        { "unblocking gives the group", "10001",
            [setid](ZoneAnswer &a) {
                // Follows the blacklisting of the same user, and the answer names group 1.
                Zone::doFriendBlackCancelWithFid("10002", setid(a), zoneFailure(a));
            },
            "friend/cancel/black.html", { { "fid", "10002" } }, {}, {}, 1, { "1", "set" } },
        { "unblocking without a group", "10001",
            [setid](ZoneAnswer &a) {
                // Repeats the call of the case before with the same arguments. It still succeeds,
                // but now with a null group id, so these two cases cannot change places.
                Zone::doFriendBlackCancelWithFid("10002", setid(a), zoneFailure(a));
            },
            "friend/cancel/black.html", { { "fid", "10002" } }, {}, {}, 1, { "", "null" } },
        { "friend deletion", "10001",
            [](ZoneAnswer &a) { Zone::deleteFriendWithFid("10002", zoneDone(a), zoneFailure(a)); },
            "friend/delete.html", { { "fid", "10002" } }, {}, {}, 1, {} },
        { "friend deletion without fid", "10001",
            [](ZoneAnswer &a) { Zone::deleteFriendWithFid("", zoneDone(a), zoneFailure(a)); }, "",
            {}, {}, {}, 0, { "参数为空", "-1000" } },
        { "report without pictures", "10001",
            [](ZoneAnswer &a) {
                // With no pictures the report goes out without file parts.
                Zone::reportUserWithFid("10003", "刷屏", {}, zoneDone(a), zoneFailure(a));
            },
            "user/userexpose.html", { { "suspectid", "10003" }, { "reason", "刷屏" } }, {}, {}, 1,
            {} },
        { "report parts keep their index", "10001",
            [jpeg](ZoneAnswer &a) {
                // The part name carries the position in the list, and empty pictures are left out
                // without renumbering. Three entries with the middle one empty give file0 and
                // file2, not file0 and file1.
                Zone::reportUserWithFid(
                    "10003", "广告", { jpeg, QByteArray(), jpeg }, zoneDone(a), zoneFailure(a));
            },
            "user/userexpose.html", { { "suspectid", "10003" }, { "reason", "广告" } },
            { "file0", "file2" }, {}, 1, {} },
        { "report without reason", "10001",
            [](ZoneAnswer &a) {
                // The user id is given, so the missing reason alone causes the refusal, and no
                // third report is stored.
                Zone::reportUserWithFid("10003", "", {}, zoneDone(a), zoneFailure(a));
            },
            "", {}, {}, {}, 0, { "参数为空", "-1000" } },
    };
    run(cases);
    const QStringList photos = service.zone().space("10001").value("imgs").toStringList();
    // Six photos, less one deleted, plus two uploaded, make 7. The assertion also guards the three
    // indexed reads below.
    ASSERT_EQ(photos.size(), 7) << "two uploads in, one of six seeded photos deleted";
    // New photos go to the front: the head was uploaded first and the zone photo second, so the
    // zone photo is now at index 0 and the head at index 1.
    EXPECT_TRUE(photos[0].startsWith("zone/") && photos[1].startsWith("face/"));
    EXPECT_EQ(photos[2], "zone/10001-b.jpg");
    // The uploaded head was overridden by the later case that picked an existing photo.
    EXPECT_EQ(service.users().byUid("10001")->profile.value("face").toString(), "zone/10001-b.jpg");
    ASSERT_EQ(service.zone().reports().size(), 2);
    // The service must have stored the same gap in the part names that was seen in the request.
    EXPECT_EQ(service.zone().reports()[1].toMap().value("parts").toStringList(),
        (QStringList { "file0", "file2" }));
}

TEST_F(ZoneHttpRequestTest, ListsBoardsGiftsAndGarage)
{
    const QList<Case> cases {
        { "guards without uid", "10001",
            [](ZoneAnswer &a) {
                // An empty uid gets neither callback here, hence the -1. The auto &&... parameter
                // lets the lambda fit whatever arguments success would bring.
                Zone::getZoneGuardListWithUid(
                    "", 1, [&a](auto &&...) { ++a.successes; }, zoneFailure(a));
            },
            "", {}, {}, {}, -1, {} },
        { "guards", "10001",
            [](ZoneAnswer &a) {
                Zone::getZoneGuardListWithUid(
                    "10001", 2,
                    [&a](const Zone::Models<LQZoneGuardModel> &g, quint64 page, quint64 total) {
                        // The shift operators bind tighter than the assignment, so page and total
                        // are appended to the nicknames before the list is stored: one guard, page
                        // 2, total 2.
                        ++a.successes,
                            a.values = zoneFieldOf(g, "nickname")
                            << QString::number(page) << QString::number(total);
                    },
                    zoneFailure(a));
            },
            "zone/showGuards.html", { { "fid", "10001" }, { "page", "2" } }, {}, {}, 1,
            { "阿杰", "2", "2" } },
        { "gift box without uid", "10001",
            [](ZoneAnswer &a) {
                // Like the guard list, an empty uid ends silently with no answer at all.
                Zone::getZoneGiftBoxListWithUid(
                    "", [&a](auto &&...) { ++a.successes; }, zoneFailure(a));
            },
            "", {}, {}, {}, -1, {} },
        { "gift box", "10001",
            [](ZoneAnswer &a) {
                Zone::getZoneGiftBoxListWithUid(
                    "10001",
                    [&a](const Zone::Models<LQZoneGiftModel> &g, int) {
                        ++a.successes, a.values = zoneFieldOf(g, "gid");
                    },
                    zoneFailure(a));
            },
            "zone/showGifts.html", { { "fid", "10001" } }, {}, {}, 1, { "1", "20008" } },
        { "fans", "10001",
            [](ZoneAnswer &a) {
                Zone::getFollowListWithUID(
                    "10001", 1,
                    [&a](int page, int total, const Zone::Models<LQFriendInfosTableModel> &f) {
                        // Page and total come first, then one remark per fan. The expected list
                        // has total 3 but only two fans, the first of them without a remark.
                        ++a.successes,
                            a.values = QStringList { QString::number(page), QString::number(total) }
                            + zoneFieldOf(f, "markname");
                    },
                    zoneFailure(a));
            },
            "zone/follow.html", { { "userid", "10001" }, { "page", "1" } }, {}, {}, 1,
            { "1", "3", "", "杰" } },
        { "fans without uid", "10001",
            [](ZoneAnswer &a) {
                // Unlike the guard list and the gift box, this request answers an empty uid with a
                // failure.
                Zone::getFollowListWithUID(
                    "", 1, [&a](auto &&...) { ++a.successes; }, zoneFailure(a));
            },
            "", {}, {}, {}, 0, { "参数为空", "-1000" } },
        { "friends", "10001",
            [](ZoneAnswer &a) {
                // The page is passed as text here, and the size of 10 is added by the helper. The
                // expected answer is page 1, count 1 and two users.
                Zone::getFriendsListWithUID(
                    "10001", "1",
                    [&a](int page, int count, const QVariant &users) {
                        ++a.successes,
                            a.values = { QString::number(page), QString::number(count),
                                QString::number(users.toList().size()) };
                    },
                    zoneFailure(a));
            },
            "friend/friendlist.html", { { "user", "10001" }, { "page", "1" }, { "size", "10" } },
            {}, {}, 1, { "1", "1", "2" } },
        { "friends without page", "10001",
            [](ZoneAnswer &a) {
                // An empty page is refused here, whereas the rank board below accepts one and asks
                // for page 1.
                Zone::getFriendsListWithUID(
                    "10001", "", [&a](auto &&...) { ++a.successes; }, zoneFailure(a));
            },
            "", {}, {}, {}, 0, { "参数为空", "-1000" } },
        { "board with empty page", "10001",
            [](ZoneAnswer &a) {
                // The empty page is replaced rather than refused: the request must carry page 1.
                Zone::requestMyRankBoardAndInfoWithPage(
                    "",
                    [&a](const QVariantMap &r, int) {
                        ++a.successes, a.values = { r.value("mylev").toString() };
                    },
                    zoneFailure(a));
            },
            "rank/exp.html", { { "page", "1" } }, {}, {}, 1, { "12" } },
        { "board near me", "10001",
            [](ZoneAnswer &a) {
                Zone::requestRankBoardMyRankWithSuccess(
                    [&a](const Zone::Models<LQZoneRankModel> &r, const QVariant &mine) {
                        // Ten ranks from 40 to 49 with the user's own rank appended, which is why
                        // 45 appears twice in the expected list.
                        ++a.successes, a.values = zoneFieldOf(r, "rankId") << mine.toString();
                    },
                    zoneFailure(a));
            },
            "rank/expnear.html", {}, {}, {}, 1,
            { "40", "41", "42", "43", "44", "45", "46", "47", "48", "49", "45" } },
        { "sellable gifts", "10001",
            [](ZoneAnswer &a) {
                // The flag travels as the text false. The totals of 12 and 3 listed here are the
                // stock that the sale below starts from.
                Zone::getSellGiftListWithExpire(
                    false,
                    [&a](const Zone::Models<LQSellGiftModel> &g, int) {
                        ++a.successes, a.values = zoneFieldOf(g, "total");
                    },
                    zoneFailure(a));
            },
            "gift/getusergift.html", { { "expire", "false" } }, {}, {}, 1, { "12", "3" } },
        { "sale of nothing", "10001",
            [](ZoneAnswer &a) {
                // An empty selection is refused when the goods are not expired. The sale of the
                // expired further down goes out without a list.
                Zone::doSellGiftWithExpire(
                    false, QVariantMap {}, [&a](auto &&...) { ++a.successes; }, zoneFailure(a));
            },
            "", {}, {}, {}, 0, { "参数为空", "-1000" } },
        { "sale by count", "10001",
            [](ZoneAnswer &a) {
                // Two of gift 1 and one of gift 15 become the text 1:2,15:1. The stock of 12 and 3
                // drops to 10 and 2, which the reply lists as what is left.
                Zone::doSellGiftWithExpire(
                    false, QVariantMap { { "1", 2 }, { "15", 1 } },
                    [&a](double num, const Zone::Models<LQSellGiftModel> &left, int code) {
                        ++a.successes,
                            a.values = QStringList { QString::number(num), QString::number(code) }
                            + zoneFieldOf(left, "total");
                    },
                    zoneFailure(a));
            },
            "gift/sell.html", { { "expire", "false" }, { "data", "1:2,15:1" } }, {}, {}, 1,
            { "3", "1", "10", "2" } },
        { "sale of ids that are not letters and digits only", "10001",
            [](ZoneAnswer &a) {
                // Colon and comma separate the entries of the sale text, so an id containing them
                // would read as further entries. Both ids are dropped here, nothing is left to
                // sell, and the call is refused like an empty sale.
                Zone::doSellGiftWithExpire(
                    false, QVariantMap { { "15:9,1", 1 }, { "", 1 } },
                    [&a](auto &&...) { ++a.successes; }, zoneFailure(a));
            },
            "", {}, {}, {}, 0, { "参数为空", "-1000" } },
        { "sale of the expired with no list", "10001",
            [](ZoneAnswer &a) {
                // With the expired flag set, even an invalid variant is accepted and data is sent
                // empty. The answer is 9 with nothing left.
                Zone::doSellGiftWithExpire(
                    true, QVariant(),
                    [&a](double num, const Zone::Models<LQSellGiftModel> &left, int) {
                        ++a.successes,
                            a.values = { QString::number(num), QString::number(left.size()) };
                    },
                    zoneFailure(a));
            },
            "gift/sell.html", { { "expire", "true" }, { "data", "" } }, {}, {}, 1, { "9", "0" } },
        { "garage", "10001",
            [](ZoneAnswer &a) {
                Zone::requestMotoringWareHouseWithSuccess(
                    [&a](const Zone::Models<LQZoneMotoringModel> &v) {
                        ++a.successes, a.values = zoneFieldOf(v, "status");
                    },
                    zoneFailure(a));
            },
            "zone/vehicle.html", {}, {}, {}, 1, { "1", "0" } },
        { "empty garage", "10002",
            [](ZoneAnswer &a) {
                // Run as 10002, who owns no vehicle. The request is sent and answered, but an
                // empty garage is reported through the failure callback, with the code 1.
                Zone::requestMotoringWareHouseWithSuccess(
                    [&a](auto &&) { ++a.successes; }, zoneFailure(a));
            },
            "zone/vehicle.html", {}, {}, {}, 0, { "还没有座驾呢 快去买一个吧", "1" } },
        { "current vehicle", "10001",
            [](ZoneAnswer &a) {
                Zone::requestSelectCurrentMotoringWithMid("5", zoneDone(a), zoneFailure(a));
            },
            "zone/changevehicle.html", { { "mid", "5" } }, {}, {}, 1, {} },
        { "current vehicle without mid", "10001",
            [](ZoneAnswer &a) {
                Zone::requestSelectCurrentMotoringWithMid("", zoneDone(a), zoneFailure(a));
            },
            "", {}, {}, {}, 0, { "参数为空", "-1000" } },
    };
    run(cases);
    // Sees only the lines logged by the last case, because run empties the log before each one.
    // The case without a mid has to stay at the end of the table.
    EXPECT_TRUE(logLines.join('\n').contains("--->更换选中的座驾失败, mid为空"));
}

// sellText is called directly and needs no signed-in user or service, so this test does without
// the fixture.
TEST(ZoneSellTextTest, OnlyIdsOfLettersAndDigitsEnterTheText)
{
    // A QVariantMap is ordered by key, so 1 comes before 15 in the text whatever the order of
    // insertion. Ids that are empty, contain punctuation or a space, or use Chinese characters are
    // left out, and the remaining ones are joined without a stray comma.
    const struct {
        QVariantMap gifts;
        QString text;
    } cases[] = {
        { { { "1", 2 }, { "15", 1 } }, "1:2,15:1" },
        { { { "1", 2 }, { "15:9,1", 1 } }, "1:2" },
        { { { "a7", 3 }, { "", 1 }, { "../1", 1 }, { "礼物", 1 } }, "a7:3" },
        { { { "1 ", 1 } }, "" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(Zone::sellText(c.gifts), c.text) << c.text.toStdString();
}

// Each reply is accepted by code or refused by the server, yet the caller must get exactly one
// failure and no success.
TEST_F(ZoneHttpRequestTest, RepliesMissingTheirValueFail)
{
    struct Shape {
        const char *path;
        QVariantMap reply;
        std::function<void(ZoneAnswer &)> call;
        QStringList failure;
    };
    const QByteArray jpeg("jpeg");
    // Most of these replies have code 1 but lack the value asked for. The failure then carries
    // -1000, except for the picture key and the empty garage, where the reply's own 1 is passed
    // on. The last entry is refused by the server, and its message and code come through
    // unchanged.
    const QList<Shape> shapes {
        { "zone/own_v2.html", { { "code", 1 } },
            [](ZoneAnswer &a) {
                Zone::getMyZoneInfosSuccess([&a](auto &&...) { ++a.successes; }, zoneFailure(a));
            },
            { "获取空间信息为空", "-1000" } },
        { "zone/other_v2.html", { { "code", 1 }, { "data", QVariantMap {} } },
            [](ZoneAnswer &a) {
                // An empty data map counts the same as the missing data of the entry before.
                Zone::getOtherZoneInfosWithFid(
                    "10002", [&a](auto &&...) { ++a.successes; }, zoneFailure(a));
            },
            { "获取空间信息为空", "-1000" } },
        { "user/upuserinfo.html",
            { { "code", 1 }, { "user", QVariantMap { { "nickname", "x" } } } },
            [](ZoneAnswer &a) {
                // The reply has a user map, but holding only a nickname, and that is treated as no
                // data.
                Zone::updateUserInfoWithType(
                    0, "北京", [&a](auto &&...) { ++a.successes; }, zoneFailure(a));
            },
            { "没有获取到数据", "-1000" } },
        { "zone/upload/face.html", { { "code", 1 } },
            [jpeg](
                ZoneAnswer &a) { Zone::updateUserHeadWithImage(jpeg, zoneKey(a), zoneFailure(a)); },
            { "未获取到图片路径", "1" } },
        { "zone/vehicle.html", { { "code", 1 }, { "list", QVariantList {} } },
            [](ZoneAnswer &a) {
                Zone::requestMotoringWareHouseWithSuccess(
                    [&a](auto &&) { ++a.successes; }, zoneFailure(a));
            },
            { "还没有座驾呢 快去买一个吧", "1" } },
        { "zone/own_v2.html", { { "code", -4001 }, { "msg", "请重新登录" } },
            [](ZoneAnswer &a) {
                // Uses the same path as the first entry. Each handler is added just before its
                // call, so the reply added last has to be the one in force.
                Zone::getMyZoneInfosSuccess([&a](auto &&...) { ++a.successes; }, zoneFailure(a));
            },
            { "请重新登录", "-4001" } },
    };
    for (const Shape &s : shapes) {
        SCOPED_TRACE(s.path);
        // The lambda takes its own copy of the reply, because the handler stays with the service
        // after this loop and its table are gone.
        service.api().addHandler(
            s.path, [reply = s.reply](const StandinHttpRequest &) { return reply; });
        ZoneAnswer a;
        s.call(a);
        // The true means a request must go out and be answered, since these failures come from
        // reading the reply and not from the arguments.
        settle(a, true);
        EXPECT_EQ(a.successes, 0);
        EXPECT_EQ((QStringList { a.msg, QString::number(a.code) }), s.failure);
    }
}

} // namespace
