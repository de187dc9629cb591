// Ranking rows as the replies fill them.
#include "LQBoardModel.h"
#include "LQFamilyModel.h"
#include "TestSupport.h"

#include <QJsonDocument>

namespace
{

// Text that does not parse gives an empty map and no error, so a typing mistake in a case shows up
// as empty fields.
QVariantMap jsonObject(const char *text)
{
    return QJsonDocument::fromJson(text).object().toVariantMap();
}

TEST(BoardModelTest, FillsFieldsFromNumbersTextsAndAnyLetterCase)
{
    // Fields hold text whatever the reply sends: 1001 becomes "1001", 0 becomes "0" and not an
    // empty text, null becomes empty, and a score sent as text keeps its leading zeros. Keys match
    // in any letter case, but an underscore makes a different key, so "rank_id" fills nothing.
    struct Case {
        const char *row;
        const char *field;
        QString value;
    };
    const Case cases[] = {
        { R"({"uid": 1001})", "uid", "1001" },
        { R"({"rankId": 2})", "rankId", "2" },
        { R"({"score": "000123456789"})", "score", "000123456789" },
        { R"({"RANKID": "5"})", "rankId", "5" },
        { R"({"rankid": "6"})", "rankId", "6" },
        { R"({"rank_id": "7"})", "rankId", "" },
        { R"({"comrank": -3})", "comrank", "-3" },
        { R"({"comrank": 0})", "comrank", "0" },
        { R"({"face": null})", "face", "" },
        { R"({"mname": "族长A", "fid": 501})", "fid", "501" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        const auto model = LQBaseModel::initWithJsonDict<LQBoardModel>(jsonObject(c.row));
        // Reads the field by its declared name, which shows that a "RANKID" key landed in rankId
        // and not under its own spelling.
        EXPECT_EQ(model->valueForKey(c.field).toString(), c.value);
    }
}

TEST(BoardModelTest, DescriptionPrintsEightLabelsEvenWhenEmpty)
{
    // The labels are printed even with no values, so the text has the same eight lines for any
    // row.
    const auto empty = LQBaseModel::initWithJsonDict<LQBoardModel>(QVariantMap {});
    EXPECT_EQ(empty->description(),
        "UID:\nage:\nconstellation:\nface:\nnickname:\nrankId:\nsex:\nscore:\n");
    // The nickname looks like a QString::arg placeholder. It must be printed as it is; filling the
    // values in with one arg() call after another would replace it with a later value.
    const auto row = LQBaseModel::initWithJsonDict<LQBoardModel>(jsonObject(
        R"({"uid": 7, "age": "20", "constellation": "白羊座", "face": "f/1.jpg",
            "nickname": "%2 名", "rankId": 4, "sex": "1", "score": "99"})"));
    EXPECT_EQ(row->description(),
        "UID:7\nage:20\nconstellation:白羊座\nface:f/1.jpg\nnickname:%2 名\nrankId:4\nsex:1\n"
        "score:99\n");
}

TEST(BoardModelTest, FamilyPersonKeepsTheFirstValuesTheSecondRecordLacks)
{
    auto member = LQBaseModel::initWithJsonDict<LQFamilyModel>(
        jsonObject(R"({"fname": "星光家族", "logo": "family/1.png", "winnum": 3})"));
    // The second record writes only the keys it carries: logo is replaced and uid is added, while
    // fname and winnum keep what the first one gave.
    member->setValueWithDict(jsonObject(R"({"uid": "20002", "logo": "family/own.png"})"));
    EXPECT_EQ(member->fname, "星光家族");
    EXPECT_EQ(member->winnum, "3");
    EXPECT_EQ(member->logo, "family/own.png");
    EXPECT_EQ(member->uid, "20002");
}

} // namespace
