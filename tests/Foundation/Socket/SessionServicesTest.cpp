// The one place the login code starts the storage and socket services from.
#include "LQCacheDataShare.h"
#include "LQDBCreateTable.h"
#include "LQDBHelper.h"
#include "LQHistoryLoginStore.h"
#include "LQLoginRecords.h"
#include "LQSessionServices.h"
#include "LQSingleChatDBOperate.h"
#include "LQSocketMessageCenter.h"
#include "LQSocketMessageDBOperate.h"
#include "LQStorageTables.h"
#include "Settings.h"
#include "StandinService.h"
#include "TestSupport.h"

#include <QJsonDocument>

namespace
{

class SessionServicesTest : public lqtest::ClockTest
{
protected:
    void SetUp() override
    {
        // The order matters: the server must run before its address can be read, and the share
        // store must be reset before the user is put into it, or the reset would drop that user. A
        // failed ASSERT here keeps the test body from running.
        ClockTest::SetUp();
        ASSERT_TRUE(service.start());
        platform::Settings::shared().set("api-base", service.httpBase());
        LQSocketMessageCenter::resetInstance();
        LQCacheDataShare::resetShareStore();
        verify = LQUserVerifyModel::initWithUUID(
            {}, {}, "13800000001", "10001", "standin-token-10001");
        LQCacheDataShare::shareStore()->setUserVerifyInfo(verify);
        ASSERT_TRUE(LQDBCreateTable::createBatabaseTables());
    }
    void TearDown() override
    {
        LQSocketMessageCenter::resetInstance();
        LQCacheDataShare::resetShareStore();
        ClockTest::TearDown();
    }

    // Builds a chat text sent by user 10001, the one SetUp signs in. The len field is taken from
    // the UTF-8 bytes of the JSON, as the frame format requires.
    static LQSocketMessagePtr ownText(const QString &to, const QString &msgid)
    {
        const QString json = QString::fromUtf8(QJsonDocument::fromVariant(
            QVariantMap { { "touid", to }, { "msgid", msgid },
                { "content", "hi" } }).toJson(QJsonDocument::Compact));
        return std::make_shared<LQSocketMessageModel>("L", "Q", 2, 1, 2001, 0, json.toUtf8().size(),
            10001, 1'700'000'000'000, 2001, 382, json);
    }

    // Builds a push with cid 2031 and sender uid 0. The push id, if there is one, sits inside the
    // nested pushInfo map and not beside msgid.
    static LQSocketMessagePtr officialPush(const QVariantMap &pushInfo, const QString &msgid)
    {
        const QString json = QString::fromUtf8(QJsonDocument::fromVariant(
            QVariantMap { { "msgid", msgid },
                { "pushInfo", pushInfo } }).toJson(QJsonDocument::Compact));
        return std::make_shared<LQSocketMessageModel>(
            "L", "Q", 2, 1, 2031, 0, json.toUtf8().size(), 0, 1'700'000'000'000, 0, 383, json);
    }

    StandinService service;
    std::shared_ptr<LQUserVerifyModel> verify;
};

TEST_F(SessionServicesTest, InstallJoinsTheRequestsAndTheSocketToTheStores)
{
    // Nothing is joined to the socket yet, so this message must leave no row. Only "after" may be
    // found below.
    LQSocketMessageCenter::sendSocketMessageWithModel(ownText("20001", "before"));
    LQSessionServices::install();
    LQSessionServices::install(); // again at the next login: still one filing
    LQSocketMessageCenter::sendSocketMessageWithModel(ownText("20001", "after"));
    // Filing waits for a quiet spell before it writes, so the table is read only once that time
    // has passed.
    advance(LQSocketMessageDBOperate::kQuietTimeMs);
    const auto rows = LQSingleChatDBOperate::selectSingleChatTableWithFid("20001");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]->msgid, "after");

    LQLoginRecords::addHistoryLoginVerify(verify);
    const auto remembered = LQHistoryLoginStore::getHistoryLoginVerifyWithUid("10001");
    ASSERT_TRUE(remembered);
    EXPECT_EQ(remembered->phone, "13800000001");
}

TEST_F(SessionServicesTest, AFiledOfficialPushIsReportedAsArrivedByItsPushId)
{
    LQSessionServices::install();
    service.api().clearReceived();
    auto &filing = LQSocketMessageDBOperate::shared();
    filing.addSocketMessageWithModel(
        officialPush({ { "pushid", "push-77" }, { "title", "活动" } }, "m-1"), true);
    filing.addSocketMessageWithModel(officialPush({ { "title", "没有编号" } }, "m-2"), true);
    advance(LQSocketMessageDBOperate::kQuietTimeMs);
    // Reads the server's list afresh at each call, so the size check further down also sees a
    // report that came in after the wait ended.
    auto reports = [this] {
        QList<QVariantMap> sent;
        for (const StandinHttpRequest &request : service.api().received()) {
            if (request.path == "data/push.html")
                sent << request.params;
        }
        return sent;
    };
    ASSERT_TRUE(lqtest::waitUntil([&reports] { return !reports().isEmpty(); }));
    // Gives a wrong report for the second push a chance to arrive; the wait above ends as soon as
    // the first one is there.
    advance(10);
    ASSERT_EQ(reports().size(), 1) << "the push without an id sends nothing";
    EXPECT_EQ(reports()[0].value("type").toString(), "1");
    EXPECT_EQ(reports()[0].value("pushid").toString(), "push-77");
}

TEST_F(SessionServicesTest, TheUserListsLoadIntoTablesAndMemory)
{
    LQSessionServices::loadUserLists();
    // The lists load through requests that finish later. Waiting on both the in-memory count of 4
    // and the table count of 3 covers the two places they end up in.
    ASSERT_TRUE(lqtest::waitUntil([] {
        return LQCacheDataShare::shareStore()->yaoYouSetArray().size() == 4
            && LQDBHelper::selectDataCountWithName(LQStorageTables::kLikeVevOzev, {}) == 3;
    }));
    // Five friends with a profile; the sixth linked uid has none.
    EXPECT_EQ(LQDBHelper::selectDataCountWithName(LQStorageTables::kFriendInfos, {}), 5);
    // Collects the requested paths in order to count them: asking for a second page of rooms would
    // show as a second "room/my.html".
    const QStringList paths = [this] {
        QStringList list;
        for (const StandinHttpRequest &request : service.api().received())
            list << request.path;
        return list;
    }();
    EXPECT_EQ(paths.count("room/my.html"), 1) << "three followed rooms fit one page of 30";
}

} // namespace
