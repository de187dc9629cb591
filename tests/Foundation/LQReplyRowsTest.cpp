/*
 * Checks that a reply kept as JSON text reads back with its list cut down as shown() would cut it
 * and with its other keys unchanged. The helpers build rows and turn a whole reply into text. The
 * first test then reads that text twice, once whole through Conversions and once through
 * shownReplyOfText, and compares the two results. Text that is not a JSON object must give no
 * value at all.
 */
#include "LQReplyRows.h"
#include "Conversions.h"
#include "TestSupport.h"

namespace
{

// Places count from 1 and scores fall by one, so place 1 has "99999" and place 3 has "99997". No
// two rows are equal, so a dropped or reordered row shows up in the comparison.
QVariantList places(int count)
{
    QVariantList rows;
    for (int place = 1; place <= count; ++place)
        rows << QVariantMap { { "rankId", place },
            { "nickname", QStringLiteral("第%1名").arg(place) },
            { "score", QString::number(100000 - place) } };
    return rows;
}

// Takes a QVariant and not a list, so that a case can also pass a plain string as the ranklist.
QString replyText(const QVariant &list)
{
    return Conversions::converToString(
        { { "ranklist", list }, { "page", 1 }, { "myrank", "45" }, { "datakey", "dk" } });
}

} // namespace

class LQReplyRowsTest : public lqtest::ClockTest
{
};

// A kept reply reads back as the parser and shown() together give it.
TEST_F(LQReplyRowsTest, AKeptReplyReadsBackWithItsListNoLongerThanShown)
{
    const int limit = LQReplyRows::kShownRowLimit;
    const struct {
        const char *name;
        QVariant list;
    } cases[] = {
        { "a short list", places(3) },
        { "a list of the limit", places(limit) },
        { "a list over the limit", places(limit * 3 + 7) },
        { "an empty list", QVariantList {} },
        { "a list that is no list", QStringLiteral("none") },
    };
    for (const auto &c : cases) {
        const QString text = replyText(c.list);
        // The expected rows come from parsing the same text and not from c.list, so whatever the
        // trip through JSON does to value types is on both sides of the comparison.
        const QVariantMap whole = Conversions::converToDictionary(text).toMap();
        const auto read = LQReplyRows::shownReplyOfText(text, "ranklist");
        ASSERT_TRUE(read.has_value()) << c.name;
        const QVariantList rows = read->value("ranklist").toList();
        EXPECT_EQ(rows, LQReplyRows::shown(whole.value("ranklist"))) << c.name;
        EXPECT_LE(rows.size(), limit) << c.name;
        QVariantMap others = *read;
        QVariantMap wholeOthers = whole;
        others.remove("ranklist");
        wholeOthers.remove("ranklist");
        EXPECT_EQ(others, wholeOthers) << c.name;
    }
}

TEST_F(LQReplyRowsTest, TextThatIsNoJsonObjectReadsAsNothing)
{
    for (const QString &text : { QStringLiteral("[1, 2]"), QStringLiteral("{\"ranklist\": ["),
             QStringLiteral("no json"), QStringLiteral("\"text\"") })
        EXPECT_FALSE(LQReplyRows::shownReplyOfText(text, "ranklist").has_value())
            << text.toStdString();
    // An empty object is still an object: the result holds a value, an empty map, where the texts
    // above hold none.
    const auto empty = LQReplyRows::shownReplyOfText(QStringLiteral("{}"), "ranklist");
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->isEmpty());
}
