/*
 * Checks two things about configuration records built from replies. The payment models must leave
 * the private key and the app secret out of the JSON they write, even when a reply carries them.
 * The shared store must let gift and level entries be found by their ids as soon as their lists
 * are set.
 */
#include "LQAliPayConfigModel.h"
#include "LQCacheDataShare.h"
#include "LQGiftDataModel.h"
#include "LQLevelDataModel.h"
#include "LQWechatConfigModel.h"
#include "TestSupport.h"

namespace
{

TEST(ConfigurationRecordsTest, PaymentSecretsInARepliesAreNotKept)
{
    const auto alipay
        = LQBaseModel::initWithJsonDict<LQAliPayConfigModel>(QVariantMap { { "partner", "p1" },
            { "seller", "s1" }, { "rsaprivate", "SECRET" }, { "callbackurl", "u" } });
    const auto wechat = LQBaseModel::initWithJsonDict<LQWechatConfigModel>(
        QVariantMap { { "appid", "wx1" }, { "appsecret", "SECRET" }, { "sign", "sig" } });
    for (const QString &json : { alipay->getJsonString(), wechat->getJsonString() }) {
        EXPECT_FALSE(json.contains("SECRET")) << json.toStdString();
        // An empty text would also pass the check above, so the record must have written
        // something.
        EXPECT_FALSE(json.isEmpty());
    }
}

TEST(ConfigurationRecordsTest, CatalogueEntriesAreIndexedByTheirIds)
{
    // The store is one shared object, so entries left by another test would mix with these.
    LQCacheDataShare::resetShareStore();
    auto *store = LQCacheDataShare::shareStore();
    // The id arrives as the number 101 but is looked up as the text "101", since model fields hold
    // text.
    store->setGiftModelArray({ LQBaseModel::initWithJsonDict<LQGiftDataModel>(
        QVariantMap { { "gid", 101 }, { "price", 5 } }) });
    store->setLevelModelArray({ LQBaseModel::initWithJsonDict<LQLevelDataModel>(
        QVariantMap { { "lid", "7" }, { "level", 7 }, { "color", "ff6600" } }) });
    // Stops here if the entry is not found, because the next line reads through the pointer.
    ASSERT_TRUE(store->giftModelArrayIndex().find<LQGiftDataModel>("101"));
    EXPECT_EQ(store->giftModelArrayIndex().find<LQGiftDataModel>("101")->price, "5");
    EXPECT_EQ(store->levelModelArrayIndex().find<LQLevelDataModel>("7")->color, "ff6600");
}

} // namespace
