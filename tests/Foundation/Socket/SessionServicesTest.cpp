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

namespace {

class SessionServicesTest : public lqtest::ClockTest {
protected:
    void SetUp() override
    {
        ClockTest::SetUp();
        ASSERT_TRUE(service.start());
        platform::Settings::shared().set("api-base", service.httpBase());
        LQSocketMessageCenter::resetInstance();
        LQCacheDataShare::resetShareStore();
        verify = LQUserVerifyModel::initWithUUID({}, {}, "13800000001", "10001", "standin-token-10001");
        LQCacheDataShare::shareStore()->setUserVerifyInfo(verify);
        ASSERT_TRUE(LQDBCreateTable::createBatabaseTables());
    }
    void TearDown() override
    {
        LQSocketMessageCenter::resetInstance();
        LQCacheDataShare::resetShareStore();
        ClockTest::TearDown();
    }

    static LQSocketMessagePtr ownText(const QString &to, const QString &msgid)
    {
        const QString json = QString::fromUtf8(
            QJsonDocument::fromVariant(QVariantMap{{"touid", to}, {"msgid", msgid}, {"content", "hi"}})
                .toJson(QJsonDocument::Compact));
        return std::make_shared<LQSocketMessageModel>("L", "Q", 2, 1, 2001, 0, json.toUtf8().size(), 10001,
                                                      1'700'000'000'000, 2001, 382, json);
    }

    StandinService service;
    std::shared_ptr<LQUserVerifyModel> verify;
};

TEST_F(SessionServicesTest, InstallJoinsTheRequestsAndTheSocketToTheStores)
{
    LQSocketMessageCenter::sendSocketMessageWithModel(ownText("20001", "before"));
    LQSessionServices::install();
    LQSessionServices::install(); // again at the next login: still one filing
    LQSocketMessageCenter::sendSocketMessageWithModel(ownText("20001", "after"));
    advance(LQSocketMessageDBOperate::kQuietTimeMs);
    const auto rows = LQSingleChatDBOperate::selectSingleChatTableWithFid("20001");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]->msgid, "after");

    LQLoginRecords::addHistoryLoginVerify(verify);
    const auto remembered = LQHistoryLoginStore::getHistoryLoginVerifyWithUid("10001");
    ASSERT_TRUE(remembered);
    EXPECT_EQ(remembered->phone, "13800000001");
}

TEST_F(SessionServicesTest, TheUserListsLoadIntoTablesAndMemory)
{
    LQSessionServices::loadUserLists();
    ASSERT_TRUE(lqtest::waitUntil([] {
        return LQCacheDataShare::shareStore()->yaoYouSetArray().size() == 4
               && LQDBHelper::selectDataCountWithName(LQStorageTables::kLikeVevOzev, {}) == 3;
    }));
    EXPECT_EQ(LQDBHelper::selectDataCountWithName(LQStorageTables::kFriendInfos, {}), 3);
    const QStringList paths = [this] {
        QStringList list;
        for (const StandinHttpRequest &request : service.api().received())
            list << request.path;
        return list;
    }();
    EXPECT_EQ(paths.count("room/my.html"), 1) << "three followed rooms fit one page of 30";
}

} // namespace
