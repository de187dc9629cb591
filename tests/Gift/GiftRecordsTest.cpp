/*
 * Checks the gift records without any view: prices read from loose input, events built from a
 * received frame or from the signed-in user, and the combo that gathers events of one sender,
 * receiver and gift. Events fill in the gift's name from the installed catalogue, and own gifts
 * read the user from the shared store. The fixture therefore renews both before a test.
 */
#include "GiftTestSupport.h"
#include "LQGiftAnimationQueue.h"
#include "LQUserInfosModel.h"

#include <gtest/gtest.h>

namespace
{

using gifttest::installCatalogue;

class GiftRecordsTest : public lqtest::ClockTest
{
protected:
    void SetUp() override
    {
        ClockTest::SetUp();
        LQCacheDataShare::resetShareStore();
        installCatalogue();
    }
    // Tests write a signed-in user into the store; the reset keeps that user out of the next test.
    void TearDown() override
    {
        LQCacheDataShare::resetShareStore();
        ClockTest::TearDown();
    }
};

TEST_F(GiftRecordsTest, PriceReadsTheLeadingWholeNumber)
{
    // priceValue() stops at the first character that is not part of a whole number, so "5.5" gives
    // 5 and ".5" gives 0, while priceDecimal() keeps the fraction. Text without a number gives 0,
    // and a number too large is capped at LLONG_MAX. The key "PRICE" shows that letter case does
    // not matter.
    const struct {
        QVariant price;
        qint64 value;
        double decimal;
    } cases[] = {
        { 500, 500, 500 },
        { "199", 199, 199 },
        { " 12abc", 12, 12 },
        { "5.5", 5, 5.5 },
        { "abc", 0, 0 },
        { "", 0, 0 },
        { "-3", -3, -3 },
        { ".5", 0, 0.5 },
        { "99999999999999999999", LLONG_MAX, 1e20 },
    };
    for (const auto &c : cases) {
        const auto gift
            = LQBaseModel::initWithJsonDict<LQGiftDataModel>(QVariantMap { { "PRICE", c.price } });
        EXPECT_EQ(gift->priceValue(), c.value) << c.price.toString().toStdString();
        EXPECT_DOUBLE_EQ(gift->priceDecimal(), c.decimal) << c.price.toString().toStdString();
    }
    const auto numeric
        = LQBaseModel::initWithJsonDict<LQGiftDataModel>(QVariantMap { { "price", 500 } });
    EXPECT_EQ(numeric->price, "500");
}

TEST_F(GiftRecordsTest, EventFromAFrameTakesItsTextsAndTheCatalogueEntry)
{
    // Numbers in the frame become text. The gift's name and picture path are not in the frame and
    // come from the catalogue entry 20008.
    const auto event = LQGiftAnimationModel::initWithDataDict(
        { { "num", 3 }, { "gid", 20008 }, { "msgId", "m-1" },
            { "fromuser",
                QVariantMap { { "uid", 7 }, { "nickname", "阿七" }, { "face", "f/7.png" },
                    { "level", 12 }, { "isnew", 1 } } },
            { "touser", QVariantMap { { "uid", "9001" }, { "nickname", "主播" } } } });
    EXPECT_EQ(event->num, "3");
    EXPECT_EQ(event->gid, "20008");
    EXPECT_EQ(event->fromUID, "7");
    EXPECT_EQ(event->fromLevel, "12");
    EXPECT_EQ(event->fromIsNew, "1");
    EXPECT_EQ(event->toUID, "9001");
    EXPECT_EQ(event->giftName, "龙虾");
    EXPECT_EQ(event->giftResource, "gift/20008.png");
    EXPECT_EQ(event->level, "1");

    // No sender, a null id, a gift not in the catalogue.
    const auto bare = LQGiftAnimationModel::initWithDataDict(
        { { "gid", "999" }, { "msgId", QVariant::fromValue(nullptr) } });
    // Absent fields stay null strings, and a JSON null id counts as absent.
    EXPECT_TRUE(bare->fromUID.isNull());
    EXPECT_TRUE(bare->msgId.isNull());
    EXPECT_TRUE(bare->giftName.isNull());
    EXPECT_FALSE(LQGiftAnimationModel::isSameCombo(bare, bare))
        << "an event without a sender is its own combo";
}

TEST_F(GiftRecordsTest, OwnGiftComesFromTheSignedInUserWithAFreshId)
{
    auto user = LQCacheDataShare::shareStore()->userDetailInfo();
    user->uid = "10001";
    user->nickname = "我";
    user->level = "12";
    // Two identical gifts need different message ids, or the second would be dropped as a repeat.
    const auto first = LQGiftAnimationModel::initWithtoUID("9001", "主播", "a.png", "101");
    const auto second = LQGiftAnimationModel::initWithtoUID("9001", "主播", "a.png", "101");
    EXPECT_EQ(first->fromUID, "10001");
    EXPECT_EQ(first->fromLevel, "12");
    EXPECT_EQ(first->num, "1");
    EXPECT_EQ(first->giftName, "玫瑰");
    EXPECT_TRUE(first->toLevel.isNull());
    EXPECT_FALSE(first->msgId.isEmpty());
    EXPECT_NE(first->msgId, second->msgId);
    // A gid without a catalogue entry still yields an event, just without a name.
    EXPECT_TRUE(LQGiftAnimationModel::initWithtoUID("9001", "", "", "999")->giftName.isNull());
}

TEST_F(GiftRecordsTest, ComboKeepsItsHighestCountAndRefusesWhatDoesNotBelong)
{
    auto event = [](const QString &num, const QString &to = QStringLiteral("9001")) {
        auto e = std::make_shared<LQGiftAnimationModel>();
        e->fromUID = "7";
        e->toUID = to;
        e->gid = "20008";
        e->num = num;
        return e;
    };
    const auto one = event("1");
    const auto three = event("3");
    const auto combo = LQGiftAnimationQueue::initWithModel(one);
    combo->addObject(three);
    combo->addObject(event("2"));
    // Text that is no number joins the combo but does not raise its highest count.
    combo->addObject(event("x"));
    EXPECT_EQ(combo->maxNum(), 3);
    // maxNum() is a high-water mark: it stays at 3 although the event that set it is gone. Four
    // events less one leaves 3.
    combo->removeObject(three);
    EXPECT_EQ(combo->maxNum(), 3);
    EXPECT_EQ(combo->dataCount(), 3);

    combo->addObject(nullptr);
    // An index equal to the count is refused, so this 9 neither joins nor raises the maximum; at
    // index 0 it does both.
    combo->addObject(event("9"), combo->dataCount());
    EXPECT_EQ(combo->dataCount(), 3);
    EXPECT_EQ(combo->maxNum(), 3);
    combo->addObject(event("9"), 0);
    EXPECT_EQ(combo->firstModel()->num, "9");
    EXPECT_EQ(combo->maxNum(), 9);

    // The count plays no part in the match; sender, receiver and gift decide. An event without a
    // sender matches nothing, not even itself.
    EXPECT_TRUE(combo->isEqualToModel(event("4")));
    EXPECT_FALSE(combo->isEqualToModel(event("4", "9002"))) << "another receiver";
    auto keyless = event("1");
    keyless->fromUID = QString();
    EXPECT_FALSE(LQGiftAnimationQueue::initWithModel(keyless)->isEqualToModel(keyless));
    EXPECT_EQ(combo->modelAtIndex(99), nullptr);
}

} // namespace
