// The mission hall's rules on kinds handed in directly: sections, the row's
// look, the claim's road and the header inset; and a reused row's currency.
#include "Button.h"
#include "ImageView.h"
#include "LQGetCoinTableViewCell.h"
#include "LQMissionSections.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace
{

using Kinds = LQMissionHttpHelper::Kinds;
// Short name for the daily kind, whose rows follow other rules for their look than the rest of the
// kinds below.
const QString kDaily = LQMissionSections::kDailyKind;

// A kind with tasks of these states (tids from 100 on).
LQMissionHttpHelper::Kind kind(const QString &name, const QStringList &states)
{
    // Starts with no tasks, so an empty state list gives a kind that is there but has no rows.
    LQMissionHttpHelper::Kind made { name, {} };
    for (const QString &state : states) {
        // The tid comes from the list's size before the append, so two states give tids 100 and
        // 101.
        made.tasks << LQBaseModel::initWithJsonDict<LQMissionModel>(QVariantMap {
            { "tid", QString::number(100 + made.tasks.size()) }, { "state", state } });
    }
    return made;
}

// "name:rows" per section, as shown.
QStringList shown(const LQMissionSections &sections)
{
    // Asks only the section and row counts, so a section without rows still shows up, as "B:0".
    QStringList out;
    for (int s = 0; s < sections.numberOfSections(); ++s)
        out << QStringLiteral("%1:%2")
                   .arg(sections.kindInSection(s).taskType)
                   .arg(sections.numberOfRows(s));
    return out;
}

} // namespace

// Sections run in the reverse of the kinds' order: A, B and the daily kind show as daily, B, A.
// The first kind therefore lands in the last section, and that section goes when the first kind
// has no tasks. An empty kind in another place keeps its section with zero rows.
TEST(MissionSectionsTest, KindsShowFromTheLastAndAnEmptyFirstKindDropsTheLastSection)
{
    struct Case {
        const char *what;
        Kinds kinds;
        QStringList sections;
    };
    const Case cases[] = {
        { "no kinds", {}, {} },
        { "reply order reversed",
            { kind("A", { "1" }), kind("B", { "1", "1" }), kind(kDaily, { "0" }) },
            { kDaily + ":1", "B:2", "A:1" } },
        { "first kind empty", { kind("A", {}), kind("B", { "1", "1" }) }, { "B:2" } },
        { "only kind empty", { kind("A", {}) }, {} },
        { "another kind empty keeps its header",
            { kind("A", { "1" }), kind("B", {}), kind("C", { "1" }) }, { "C:1", "B:0", "A:1" } },
    };
    for (const Case &c : cases) {
        // A new object for each case, so no kinds carry over from the case before.
        LQMissionSections sections;
        sections.setKinds(c.kinds);
        EXPECT_EQ(shown(sections), c.sections) << c.what;
    }
}

// A appears twice in the reply: the second entry keeps the first one's place but swaps its task
// list, giving tids 7 and 8 and not 1, 7, 8. Z has no tasklist at all and still counts as a kind.
TEST(MissionSectionsTest, TheReplyKeepsItsKindOrderAndARepeatedKindReplacesItsTasksInPlace)
{
    const QVariantMap reply { { "list",
        QVariantList { QVariantMap { { "taskType", "A" },
                           { "tasklist", QVariantList { QVariantMap { { "tid", "1" } } } } },
            QVariantMap { { "taskType", kDaily }, { "tasklist", QVariantList {} } },
            QVariantMap { { "taskType", "A" },
                { "tasklist",
                    QVariantList {
                        QVariantMap { { "tid", "7" } }, QVariantMap { { "tid", "8" } } } } },
            QVariantMap { { "taskType", "Z" } } } } };
    const Kinds kinds = LQMissionHttpHelper::kindsFromReply(reply);
    QStringList names;
    for (const auto &k : kinds)
        names << k.taskType;
    EXPECT_EQ(names, QStringList({ "A", kDaily, "Z" }));
    // Stops here on a wrong size, because at() below needs both elements to exist.
    ASSERT_EQ(kinds.first().tasks.size(), 2);
    EXPECT_EQ(kinds.first().tasks.at(0)->tid, "7");
    EXPECT_EQ(kinds.first().tasks.at(1)->tid, "8");
    // A list that is text, a number or an array holding no maps gives no kinds at all.
    for (const QVariant &broken :
        { QVariant("broken"), QVariant(7), QVariant(QVariantList { "x" }) })
        EXPECT_TRUE(LQMissionHttpHelper::kindsFromReply({ { "list", broken } }).isEmpty())
            << broken.toString().toStdString();
}

// The state reads differently by kind: "0" is open for the daily kind but claimed for the others,
// "1" is the other way round, and "2" is claimed for both. The separator starts at 50 in daily
// rows, which show an icon, and at 12 in the others; the last row has 0.
TEST(MissionSectionsTest, ARowLooksByItsKindItsStateAndWhetherItIsLast)
{
    struct Case {
        QString kind;
        QString state;
        int row; // of two
        LQMissionSections::RowLook look;
    };
    const Case cases[] = {
        { kDaily, "0", 0, { .claimed = false, .iconShown = true, .edge = 8, .separatorX = 50 } },
        { kDaily, "1", 0, { .claimed = true, .iconShown = true, .edge = 8, .separatorX = 50 } },
        { kDaily, "2", 1, { .claimed = true, .iconShown = true, .edge = 8, .separatorX = 0 } },
        { "新手任务", "1", 0,
            { .claimed = false, .iconShown = false, .edge = -30, .separatorX = 12 } },
        { "新手任务", "0", 0,
            { .claimed = true, .iconShown = false, .edge = -30, .separatorX = 12 } },
        { "新手任务", "2", 1,
            { .claimed = true, .iconShown = false, .edge = -30, .separatorX = 0 } },
    };
    for (const Case &c : cases) {
        LQMissionSections sections;
        // Two tasks of the same state, so row 0 has a row after it and row 1 is the last.
        sections.setKinds({ kind(c.kind, { c.state, c.state }) });
        const auto look = sections.lookAt(0, c.row);
        EXPECT_EQ(look, c.look) << c.kind.toStdString() << " state " << c.state.toStdString()
                                << " row " << c.row;
    }
}

// 99 and 100 sit on either side of the limit: 99 still shares, 100 goes for the prize. A selected
// button is checked with both tids and gives no road either way.
TEST(MissionSectionsTest, AClaimTakesTheShareRoadBelowOneHundredThePrizeRoadElseNothingWhenClaimed)
{
    using Road = LQMissionSections::Road;
    struct Case {
        int tid;
        bool selected;
        Road road;
    };
    const Case cases[]
        = { { 1, false, Road::Share }, { 99, false, Road::Share }, { 100, false, Road::Prize },
              { 250, false, Road::Prize }, { 99, true, Road::None }, { 100, true, Road::None } };
    for (const Case &c : cases)
        EXPECT_EQ(LQMissionSections::claimRoad(c.tid, c.selected), c.road)
            << c.tid << (c.selected ? " selected" : "");
}

// The inset is the negated offset, held at -30 once the offset reaches 30: 15 gives -15, 45 gives
// -30. A pull above the top, such as -10, gives no value, which is not the same answer as the
// inset 0 at offset 0.
TEST(MissionSectionsTest, TheHeaderInsetFollowsTheOffsetUpToOneHeaderAndStaysAboveTheTop)
{
    const std::pair<qreal, std::optional<qreal>> cases[]
        = { { 0, 0 }, { 15, -15 }, { 30, -30 }, { 45, -30 }, { 600, -30 }, { -10, std::nullopt } };
    for (const auto &[offset, inset] : cases)
        EXPECT_EQ(LQMissionSections::topInsetForOffset(offset), inset) << offset;
}

// One cell takes two tasks in turn, as a table reusing it would do. Icon and button tag must both
// follow the second task; a tag left at 103 would name the wrong one.
TEST(MissionSectionsTest, AReusedRowShowsTheCurrencyOfItsNewTask)
{
    LQGetCoinTableViewCell cell(LQGetCoinTableViewCell::kReuseId);
    const auto task = [](const char *tid, const char *currency) {
        return LQBaseModel::initWithJsonDict<LQMissionModel>(QVariantMap { { "tid", tid },
            { "currency", currency }, { "taskName", "每日签到" }, { "award", "8" } });
    };
    cell.setTaskModel(task("103", "3"));
    EXPECT_EQ(cell.coinIcon()->image(), ui::Image::named("common_assets_diamond_23x23"));
    EXPECT_EQ(cell.getCoinBtn()->tag(), 103);
    cell.setTaskModel(task("104", "2"));
    EXPECT_EQ(cell.coinIcon()->image(), ui::Image::named("Task_icon_coin"));
    EXPECT_EQ(cell.getCoinBtn()->tag(), 104);
}
