// One 60 Hz frame of a one-to-one chat of 2,000 mixed rows at 375 x 667, 2x:
// the list moves a steady step, cells are reused and set up, heights come from
// the list's cache and message texts from the laid-out text cache. The
// baseline draws the same window at rest. layoutsMade counts texts laid out
// during the scroll (none is the goal); budgetShare is the frame's share of
// 16.7 ms.
#include "ChatConversation.h"
#include "ImageCache.h"
#include "LQCacheDataShare.h"
#include "LQChatRedPacketCell.h"
#include "LQChatRedPacketTipCell.h"
#include "LQChatTableView.h"
#include "LQChatTextLayoutCache.h"
#include "LQExpressionDataModel.h"
#include "LQImageAddress.h"
#include "LQUserInfosModel.h"
#include "ScrollFrame.h"
#include "WebImageManager.h"

namespace
{

// Compares drawing a long synthetic conversation while it scrolls with drawing the same one
// standing still. signIn is the setup step and fills process-wide stores: the user, the emotion
// list and the image cache. Each benchmark function then builds its own ChatScene, which fills the
// conversation, attaches it to the table and does the first layout before the timed loop begins.
// The two loops differ only in the call to step, so the ratio that main limits reflects the cost
// of moving the list.
constexpr int kRows = 2000;
const QString kOwnUid = QStringLiteral("100");
const QString kPeerUid = QStringLiteral("42");
const QString kSmileKey = QStringLiteral("emotion/smile.png");

// A signed-in user, one emotion, its picture in memory.
void signIn()
{
    auto user = std::make_shared<LQUserInfosModel>();
    user->uid = kOwnUid;
    LQCacheDataShare::shareStore()->setUserDetailInfo(user);
    auto smile = std::make_shared<LQExpressionDataModel>();
    smile->epid = "1";
    smile->epname = QStringLiteral("微笑");
    smile->reskey = kSmileKey;
    LQCacheDataShare::shareStore()->setExpressionModelArray({ smile });
    // The cache key is built from kSmileKey, which is also the emotion's reskey, so the two must
    // change together for the picture to be found in memory.
    ui::ImageCache::shared()->storeInMemory(chattest::smiley(int(LQChatTextCell::kEmotionSize)),
        ui::WebImageManager::cacheKey(LQImageAddress::urlWithSubURLString(kSmileKey)));
}

void fill(chattest::Conversation &chat)
{
    const QString texts[] = {
        QStringLiteral("好的"),
        QStringLiteral("周末一起看直播吗[微笑] 地址 www.example.com/live"),
        QStringLiteral(
            "今天的歌唱得真好听，下次还来你的房间听歌，记得提前告诉我时间哦[微笑][微笑]"),
        QStringLiteral("哈哈"),
        QStringLiteral("明天见"),
    };
    for (int i = 0; i < kRows; ++i) {
        // Every third row is the user's own. As 3 and 10 share no factor, each kind of message
        // comes from both sides: emotion rows 7 and 17 are the peer's, row 27 the user's.
        const QString uid = i % 3 ? kPeerUid : kOwnUid;
        const QString msgid = QString::number(i);
        switch (i % 10) {
        case 0:
            chat.add(LQChatSystemCell::kReuseIdentifier,
                { { "time", "1700000000000" }, { "msgid", msgid } }, LQChatSystemCell::Time);
            break;
        case 2:
            // The packet variants follow the row number. Row 2 is the peer's, with type 1, state 0
            // and no pwd; row 12 is the user's, with type 2, state 1 and a pwd.
            chat.add(LQChatRedPacketCell::kReuseIdentifier,
                { { "uid", uid }, { "msgid", msgid }, { "bid", msgid },
                    { "type", i % 4 ? "1" : "2" }, { "state", i % 3 ? "0" : "1" },
                    { "content", QStringLiteral("恭喜发财") },
                    { "pwd", i % 4 ? QString() : QStringLiteral("芝麻开门") } });
            break;
        case 6:
            chat.add(LQChatRedPacketTipCell::kReuseIdentifier,
                { { "uid", uid }, { "msgid", msgid }, { "bid", msgid },
                    { "nickname", QStringLiteral("小鹿") },
                    { "content", QStringLiteral("小鹿领取了你的红包") } });
            break;
        case 4:
            chat.add(LQChatImageCell::kReuseIdentifier, { { "uid", uid }, { "msgid", msgid } }, 0,
                chattest::photo(300, 220, QColor(0x55, 0x66, 0x99), QColor(0xcc, 0xdd, 0xee)));
            break;
        case 7:
            chat.add(LQChatEmotionCell::kReuseIdentifier, { { "uid", uid }, { "msgid", msgid } });
            break;
        case 9:
            chat.add(LQChatInviteToRoomCell::kReuseIdentifier,
                { { "uid", uid }, { "msgid", msgid }, { "roomId", "9" },
                    { "roomName", QStringLiteral("音乐之夜") } });
            break;
        // Remainders 1, 3, 5 and 8 land here, so 800 of the 2,000 rows are text.
        default:
            // Numbered, so rows far apart are different messages.
            chat.add(LQChatTextCell::kReuseIdentifier,
                { { "uid", uid }, { "msgid", msgid },
                    { "content", texts[i % 5] + QString::number(i) } });
        }
    }
}

struct ChatScene : bench::TableScene<LQChatTableView> {
    ChatScene()
    {
        fill(chat);
        chat.attach(*table);
        table->registerClass(LQChatRedPacketCell::kReuseIdentifier,
            [](const QString &id) { return std::make_shared<LQChatRedPacketCell>(id); });
        table->registerClass(LQChatRedPacketTipCell::kReuseIdentifier,
            [](const QString &id) { return std::make_shared<LQChatRedPacketTipCell>(id); });
        // The first screen is loaded and laid out here, so this work falls outside the timed loops
        // and outside the layoutsMade count.
        table->reloadData();
        table->layoutIfNeeded();
    }
    // A member rather than a local of the constructor, because the table attached to it is still
    // drawn after the constructor returns.
    chattest::Conversation chat;
};

void BM_ChatScrollFrame(benchmark::State &state)
{
    ChatScene scene;
    // The text cache outlives a scene and its count keeps earlier layouts, so the count is taken
    // after the scene is built and subtracted later.
    const qint64 before = LQChatTextLayoutCache::shared().madeCount();
    for (auto _ : state) {
        scene.step();
        scene.draw();
    }
    bench::reportBudgetShare(state);
    state.counters["layoutsMade"] = double(LQChatTextLayoutCache::shared().madeCount() - before);
    // Unlike layoutsMade this is no difference: it includes the cells made for the first layout.
    state.counters["cellsMade"] = scene.table->createdCellCount();
}
BENCHMARK(BM_ChatScrollFrame);

void BM_ChatFrameAtRest(benchmark::State &state)
{
    ChatScene scene;
    for (auto _ : state)
        scene.draw();
    bench::reportBudgetShare(state);
}
BENCHMARK(BM_ChatFrameAtRest);

} // namespace

int main(int argc, char **argv)
{
    return bench::runOffscreen(argc, argv,
        { { .label = "chat scroll frame / chat frame at rest",
            .measured = "^BM_ChatScrollFrame$",
            .baseline = "^BM_ChatFrameAtRest$",
            .target = bench::atMost(1.5) } },
        signIn);
}
