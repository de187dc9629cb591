/*
 * Checks how the cell manager turns a message's cid into a cell and a row height, and how it
 * passes cell taps on to the screen. The manager sits between the two: it is the delegate of the
 * cells it makes and has a delegate of its own, here a recorder. Most tests ask the manager for
 * cells directly; the reuse test goes through a table, since a cell has to be queued before it can
 * come back.
 */
#include "ChatTestSupport.h"

#include "LQChatImageCell.h"
#include "LQChatSystemCell.h"
#include "LQChatTableView.h"
#include "LQChatTextCell.h"
#include "LQChatVoiceCell.h"
#include "LQSingleChatCellManager.h"
#include "Log.h"

namespace
{

using chattest::message;

// Stands in for the screen and writes down each relayed call as text, so one list comparison
// checks the calls, their arguments and their order.
class CellManagerRecorder : public LQSingleChatCellManagerDelegate
{
public:
    QStringList calls;
    // Empty until a test sets it, which is the same as a screen that gives no answer.
    std::optional<bool> answer;

    std::optional<bool> cellManagerDidClickIsFailBtn(
        LQSingleChatCellManager &, LQChatBaseCell &) override
    {
        calls << "picture fail";
        return answer;
    }
    std::optional<bool> cellManagerDidClickTextResendBtn(
        LQSingleChatCellManager &, LQChatBaseCell &) override
    {
        calls << "text fail";
        return answer;
    }
    void cellManagerDidClickURL(LQSingleChatCellManager &, const QUrl &url) override
    {
        calls << "url " + url.toString();
    }
    void cellManagerDidClickPrivateLive(
        LQSingleChatCellManager &, const std::shared_ptr<LQSingleChatMessageModel> &model) override
    {
        // A null model is recorded with an empty room key instead of being dereferenced.
        calls << "private live " + (model ? model->roomkey : QString());
    }
    void cellManagerDidClickCancleBlack(LQSingleChatCellManager &, LQChatBaseCell &) override
    {
        calls << "unblock";
    }
};

class LQSingleChatCellManagerTest : public chattest::ChatTest
{
protected:
    std::shared_ptr<LQChatTableView> table
        = std::make_shared<LQChatTableView>(QRectF(0, 0, 375, 503));
    // Declared after the table because it is built from a reference to it; members are destroyed
    // in reverse order, so the manager also goes first.
    LQSingleChatCellManager manager { *table };

    ui::TableViewCell::Ptr cellFor(const QString &cid, int row = 0)
    {
        return manager.singleChatCellForModel(
            message({ { "cid", cid }, { "uid", chattest::kPeerUid }, { "msgid", "m1" },
                { "content", "hi" } }),
            {}, ui::IndexPath { 0, row });
    }
};

TEST_F(LQSingleChatCellManagerTest, EveryKindGetsItsCellTipAndHeight)
{
    struct Case {
        const char *cid;
        QString reuse;
        int tipType; // -1: not a system cell
        qreal height;
    };
    // Covers known kinds, kinds that get an empty cell, and cids that are unknown, empty or not
    // numeric. The last three share the 44-point fallback, while 2019 keeps its own 142 although
    // its cell is empty.
    const Case cases[] = {
        { "-1999999", LQChatSystemCell::kReuseIdentifier, LQChatSystemCell::Blocked, 40 },
        { "-1999998", LQChatSystemCell::kReuseIdentifier, LQChatSystemCell::Unblocked, 40 },
        { "-1000000", LQChatSystemCell::kReuseIdentifier, LQChatSystemCell::Time, 40 },
        { "2032", LQChatSystemCell::kReuseIdentifier, LQChatSystemCell::Gift, 40 },
        { "2002", LQChatImageCell::kReuseIdentifier, -1, 160 },
        { "2003", "cellEmotionReuseIdentifier", -1, 70 },
        { "2004", LQChatVoiceCell::kReuseIdentifier, -1, 60 },
        { "2012", LQSingleChatCellManager::kInviteReuseIdentifier, -1, 70 },
        { "2036", "cellLiveStreamReuseIdentifier", -1, 90 },
        // No red-packet cells yet: an empty cell of the packet's height.
        { "2019", LQSingleChatCellManager::kEmptyReuseIdentifier, -1, 142 },
        { "2020", LQSingleChatCellManager::kEmptyReuseIdentifier, -1, 30 },
        { "2023", LQSingleChatCellManager::kEmptyReuseIdentifier, -1, 30 },
        { "7777", LQSingleChatCellManager::kEmptyReuseIdentifier, -1, 44 },
        { "", LQSingleChatCellManager::kEmptyReuseIdentifier, -1, 44 },
        { "abc", LQSingleChatCellManager::kEmptyReuseIdentifier, -1, 44 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cid);
        auto cell = cellFor(c.cid);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->reuseIdentifier(), c.reuse);
        // Null when the cell is not a chat cell. That fails the test for a system kind and skips
        // the delegate check for the others.
        auto *chatCell = dynamic_cast<LQChatBaseCell *>(cell.get());
        if (c.tipType >= 0) {
            ASSERT_TRUE(chatCell);
            EXPECT_EQ(chatCell->tipType, c.tipType);
        }
        if (chatCell) {
            EXPECT_EQ(chatCell->delegate, &manager);
        }
        // The height comes from a model with nothing but a cid, so these kinds do not depend on
        // content or on the cell made above.
        EXPECT_EQ(LQSingleChatCellManager::heightForSingleChatModel(*message({ { "cid", c.cid } })),
            c.height);
    }
}

TEST_F(
    LQSingleChatCellManagerTest, TextHeightIsTheMeasuredLabelPlusTwentyFiveAndUnknownKindsAreLogged)
{
    // The 18 characters repeated 12 times give 216, enough for a label taller than 30, so the sum
    // below is checked on a tall label.
    const QString text = QString("long line of text ").repeated(12);
    const qreal label = LQChatTextCell::sizeForMessage(text, 0).height();
    EXPECT_GT(label, 30);
    EXPECT_EQ(LQSingleChatCellManager::heightForSingleChatModel(
                  *message({ { "cid", "2001" }, { "content", text } })),
        label + 25);

    QStringList lines;
    // The sink writes into a local list, so it has to be replaced before the test returns.
    platform::Log::setSink([&](const QString &line) { lines << line; });
    LQSingleChatCellManager::heightForSingleChatModel(*message({ { "cid", "x" } }));
    LQSingleChatCellManager::heightForSingleChatModel(*message({ { "cid", "2019" } }));
    platform::Log::setSink({});
    // Two heights were asked for but one line is logged: "x" is unknown, while 2019 has a known
    // height and stays quiet.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("未知 cell 类型，无法计算高度")));
}

// Rows drawn through the manager, as the screen draws them.
class CellManagerRows : public ui::TableViewDataSource
{
public:
    LQSingleChatCellManager *manager = nullptr;
    int numberOfRowsInSection(ui::TableView &, int) override { return 1; }
    ui::TableViewCell::Ptr cellForRowAtIndexPath(
        ui::TableView &, const ui::IndexPath &path) override
    {
        return manager->singleChatCellForModel(
            message({ { "cid", "2001" }, { "content", "x" } }), {}, path);
    }
};

TEST_F(LQSingleChatCellManagerTest, ReusedCellKeepsItsDelegate)
{
    CellManagerRows rows;
    rows.manager = &manager;
    table->setDataSource(&rows);
    table->reloadData();
    table->layoutIfNeeded();
    auto cell = std::dynamic_pointer_cast<LQChatBaseCell>(table->cellForRowAtIndexPath({ 0, 0 }));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->delegate, &manager);
    // A different delegate shows what reuse does. If setting up a queued cell assigned the manager
    // again, the last check would find the manager here instead.
    chattest::RecordingDelegate other;
    cell->delegate = &other;
    table->reloadData();
    table->layoutIfNeeded();
    auto again = std::dynamic_pointer_cast<LQChatBaseCell>(table->cellForRowAtIndexPath({ 0, 0 }));
    ASSERT_EQ(again, cell); // the queued cell, set up again
    EXPECT_EQ(again->delegate, &other);
    // The rows are local and the table belongs to the fixture, so the table has to let go of them
    // before they are destroyed.
    table->setDataSource(nullptr);
}

TEST_F(LQSingleChatCellManagerTest, RelaysTapsAndAnswersYesWhereTheScreenIsSilent)
{
    auto cell = std::dynamic_pointer_cast<LQChatBaseCell>(cellFor("2036"));
    cell->singelChatModel = message({ { "cid", "2036" }, { "roomkey", "rk" } });

    // No delegate at all: flags answer yes, taps go nowhere.
    EXPECT_EQ(manager.cellDidClickVoiceIsFailBtn(*cell), true);
    EXPECT_EQ(manager.cellDidClickTextIsFailBtn(*cell), true);
    EXPECT_EQ(manager.cellDidClickFailBtnIsAllowToHide(*cell), true);
    manager.cellClickPrivateLiveCell(*cell);

    CellManagerRecorder screen;
    manager.delegate = &screen;
    // False differs from the yes given without a delegate, so seeing it proves that the answer
    // came from the screen.
    screen.answer = false;
    EXPECT_EQ(manager.cellDidClickFailBtnIsAllowToHide(*cell), false);
    EXPECT_EQ(manager.cellDidClickTextIsFailBtn(*cell), false);
    // The screen does not answer voice: yes, the mark stays.
    EXPECT_EQ(manager.cellDidClickVoiceIsFailBtn(*cell), true);
    manager.didSelectLinkWithURL(*cell, QUrl("https://a.example/x"));
    manager.cellClickPrivateLiveCell(*cell);
    manager.celldidClickCancleBlack(*cell);
    manager.didEnterRoom(*cell, "9"); // not answered by this screen
    // The voice and room calls leave no entry, because the recorder does not override them and the
    // manager's calls end in the defaults.
    EXPECT_EQ(screen.calls,
        (QStringList { "picture fail", "text fail", "url https://a.example/x", "private live rk",
            "unblock" }));
}

TEST_F(LQSingleChatCellManagerTest, CellsForgetTheManagerWhenItGoes)
{
    // Uses a table and manager of its own, so that the manager can be destroyed in the middle of
    // the test.
    auto table2 = std::make_shared<LQChatTableView>(QRectF(0, 0, 375, 503));
    auto manager2 = std::make_unique<LQSingleChatCellManager>(*table2);
    auto cell = std::dynamic_pointer_cast<LQChatBaseCell>(manager2->singleChatCellForModel(
        message({ { "cid", "2001" }, { "content", "x" } }), {}, { 0, 0 }));
    ASSERT_EQ(cell->delegate, manager2.get());
    manager2.reset();
    // The cell is still held here and outlives the manager, so a delegate left in place would
    // point at a destroyed object.
    EXPECT_EQ(cell->delegate, nullptr);
}

} // namespace
