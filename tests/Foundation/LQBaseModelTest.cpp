/*
 * Checks how model classes built on named field lists take values from dictionaries and from each
 * other, and how they read back as a dictionary or JSON text. One model holds only texts and the
 * other mixes types, so the same calls show both text conversion and typed parsing. Tests that
 * expect a complaint, or silence, count the captured log lines.
 */
#include "LQBaseModel.h"
#include "TestSupport.h"

namespace
{

// The mixed case of haveMC and ID matters: replies spell them "havemc" and "Id", yet the results
// must carry the declared spelling.
class TextModel : public LQBaseModel
{
    LQ_FIELDS(uid, nickname, haveMC, ID)
};

class MixedModel : public LQBaseModel
{
    LQ_TYPED_FIELDS((QString, uid), (int, level), (qint64, coins), (bool, isLive),
        (QVariantList, photos), (QVariantMap, extra))
};

// A valid QVariant that holds nullptr, which is how Qt represents a JSON null. It differs from
// QVariant(), which is invalid, so the tests use both.
QVariant null()
{
    return QVariant::fromValue(nullptr);
}

} // namespace

class LQBaseModelTest : public lqtest::ClockTest
{
};

TEST_F(LQBaseModelTest, FieldListIsDeclarationOrder)
{
    // Both order and spelling are compared. The parentheses around the list keep its commas from
    // being read as separate macro arguments.
    EXPECT_EQ(LQBaseModel::allPropertyNames<TextModel>(),
        (QStringList { "uid", "nickname", "haveMC", "ID" }));
    EXPECT_EQ(LQBaseModel::allPropertyNames<MixedModel>(),
        (QStringList { "uid", "level", "coins", "isLive", "photos", "extra" }));
}

TEST_F(LQBaseModelTest, FillsFromReplies)
{
    // The expected maps list only fields that received a value, so a skipped null leaves its key
    // out while an empty text keeps it. Booleans become digits: true gives "1" and false gives
    // "0", not the words.
    const struct {
        const char *label;
        QVariantMap reply;
        QVariantMap expected; // getDictionary() afterwards
    } cases[] = {
        { "keys match without case", { { "UID", "7" }, { "havemc", "1" }, { "Id", "x" } },
            { { "uid", "7" }, { "haveMC", "1" }, { "ID", "x" } } },
        { "numbers become texts",
            { { "uid", 5 }, { "nickname", 2.5 }, { "haveMC", true }, { "ID", false } },
            { { "uid", "5" }, { "nickname", "2.5" }, { "haveMC", "1" }, { "ID", "0" } } },
        { "nulls are skipped", { { "uid", null() }, { "nickname", "n" } },
            { { "nickname", "n" } } },
        { "unknown keys are ignored", { { "other", "x" }, { "uid", "1" } }, { { "uid", "1" } } },
        { "an empty text is a value", { { "uid", "" } }, { { "uid", "" } } },
        { "a container for a text field keeps its JSON text",
            { { "uid", QVariantList { QVariantMap { { "a", 1 } } } } },
            { { "uid", R"([{  "a":1}])" } } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        const auto model = LQBaseModel::initWithJsonDict<TextModel>(c.reply);
        EXPECT_EQ(model->getDictionary(), c.expected);
    }
}

TEST_F(LQBaseModelTest, LaterSourcesOverwriteOnlyWhatTheyHold)
{
    auto model = LQBaseModel::initWithJsonDict<TextModel>(
        QVariantMap { { "uid", "1" }, { "nickname", "a" } });
    // The null must leave nickname at "a" while ID is still added, so one unusable entry does not
    // stop the rest.
    model->setValueWithDict(QVariantMap { { "nickname", null() }, { "ID", "9" } });
    EXPECT_EQ(model->getDictionary(),
        (QVariantMap { { "uid", "1" }, { "nickname", "a" }, { "ID", "9" } }));

    EXPECT_FALSE(model->setValue(null(), "uid"));
    EXPECT_EQ(model->uid, "1");
    // One line in total means the direct setValue call logged its refusal, while the null inside
    // the dictionary above was skipped silently.
    ASSERT_EQ(logLines.size(), 1);
    EXPECT_TRUE(logLines.first().endsWith("--->给模型字段赋值失败，Value为空"));

    // Invalid, null, text and empty-map inputs hold no entries to copy, so uid must survive all
    // four.
    for (const QVariant &notADictionary :
        { QVariant(), null(), QVariant("text"), QVariant(QVariantMap {}) })
        model->setValueWithDict(notADictionary);
    EXPECT_EQ(model->uid, "1");
}

TEST_F(LQBaseModelTest, TypedFields)
{
    // Whole numbers are read from the front of a text: " -12abc" skips the space, stops at the "a"
    // and gives -12. The coins value does not fit in 32 bits, so a narrowing step anywhere on the
    // way would change it.
    auto model = LQBaseModel::initWithJsonDict<MixedModel>(
        QVariantMap { { "level", " -12abc" }, { "COINS", 12345678901LL }, { "isLive", "true" },
            { "photos", QVariantList { "a", "b" } }, { "extra", QVariantMap { { "k", "v" } } } });
    EXPECT_EQ(model->level, -12);
    EXPECT_EQ(model->coins, 12345678901LL);
    EXPECT_TRUE(model->isLive);
    EXPECT_EQ(model->photos, (QVariantList { "a", "b" }));

    // whole numbers are always present; copied into a text field they become text
    auto unset = std::make_shared<MixedModel>();
    // The unset uid, photos and extra are left out, but numbers and the boolean have no unset
    // state and appear with their defaults.
    EXPECT_EQ(unset->getDictionary(),
        (QVariantMap { { "level", 0LL }, { "coins", 0LL }, { "isLive", false } }));
    TextModel copy;
    // The two models share only the name uid. It is unset in the source here, so nothing reaches
    // the copy; in the next step "3" does, and level has no field to land in.
    copy.setValueWithModel(*model);
    EXPECT_EQ(copy.uid, QString());
    auto withUid
        = LQBaseModel::initWithJsonDict<MixedModel>(QVariantMap { { "uid", "3" }, { "level", 4 } });
    copy.setValueWithModel(*withUid);
    EXPECT_EQ(copy.uid, "3");
}

TEST_F(LQBaseModelTest, ContainerFieldsTakeOnlyContainers)
{
    // A value of the wrong shape leaves the field empty instead of being wrapped in a container.
    // The last row shows the one accepted conversion, a QStringList into a QVariantList, while a
    // list offered to the map field is still refused.
    const struct {
        const char *label;
        QVariant photos;
        QVariant extra;
        QVariantList expectedPhotos;
    } cases[] = {
        { "a text", "abc", "abc", {} },
        { "a number", 12, 12, {} },
        { "a list of texts", QStringList { "a", "b" }, QVariantList { 1 }, { "a", "b" } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        const auto model = LQBaseModel::initWithJsonDict<MixedModel>(
            QVariantMap { { "photos", c.photos }, { "extra", c.extra } });
        EXPECT_EQ(model->photos, c.expectedPhotos);
        EXPECT_TRUE(model->extra.isEmpty());
    }
}

TEST_F(LQBaseModelTest, NullModelsAndJson)
{
    EXPECT_TRUE(LQBaseModel::isNullWithModel(nullptr));
    auto model = std::make_shared<TextModel>();
    EXPECT_TRUE(LQBaseModel::isNullWithModel(model));
    // A model with nothing set gives a null string, not "{}".
    EXPECT_TRUE(model->getJsonString().isNull());
    // The spaces around the colon belong to the value and must come through the JSON text
    // unchanged.
    model->nickname = "a : b";
    EXPECT_FALSE(LQBaseModel::isNullWithModel(model));
    EXPECT_EQ(model->getJsonString(), R"({"nickname":"a : b"})");
    model->printSelf();
    ASSERT_EQ(logLines.size(), 1);
    EXPECT_TRUE(logLines.first().endsWith(R"(--->TextModel - {"nickname":"a : b"})"))
        << logLines.first().toStdString();
}
