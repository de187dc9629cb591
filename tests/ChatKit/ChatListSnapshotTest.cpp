/*
 * Draws one conversation holding the chat's row kinds into a list the size of the window and takes
 * a picture at the top and another after scrolling to the end. The pictures are checked for their
 * size, not compared with stored ones; they are written out for looking at when LQ_SNAPSHOT_DIR
 * names a directory. Rows have to be added before the list is attached and reloaded, and the list
 * laid out before the upload notice is sent.
 */
#include "ChatConversation.h"
#include "ChatTestSupport.h"

#include "LQChatTableView.h"
#include "LQNotificationCenter.h"
#include "Snapshot.h"

#include <QDir>

using namespace chattest;

namespace
{

class ChatListSnapshotTest : public ChatTest
{
};

TEST_F(ChatListSnapshotTest, EveryKindOnBothSides)
{
    const qint64 now = platform::RunLoop::main().epochMs();
    Conversation conversation;
    // Takes the fields before the tip type and picture, and leaves those two optional, as most
    // rows here need neither.
    auto add
        = [&](const char *reuse, const QVariantMap &fields, int tipType = 0, ui::Image image = {}) {
              conversation.add(reuse, fields, tipType, std::move(image));
          };
    add(LQChatSystemCell::kReuseIdentifier,
        { { "time", QString::number(now - 60'000) }, { "msgid", "t" } }, LQChatSystemCell::Time);
    add(LQChatTextCell::kReuseIdentifier,
        { { "uid", kPeerUid }, { "msgid", "1" },
            { "content", QStringLiteral("周末一起看直播吗[微笑] 地址 www.example.com/live") } });
    add(LQChatTextCell::kReuseIdentifier,
        { { "uid", kOwnUid }, { "msgid", "2" }, { "content", QStringLiteral("好呀[微笑]") },
            { "isFail", "1" } });
    // The four pictures differ in shape to exercise the fitting: 600 by 150 is very wide, 100 by
    // 400 very tall, then a square and a mildly wide one.
    add(LQChatImageCell::kReuseIdentifier, { { "uid", kPeerUid }, { "msgid", "3" } }, 0,
        photo(600, 150, QColor(0x33, 0x99, 0xcc), QColor(0x99, 0x33, 0xcc)));
    add(LQChatImageCell::kReuseIdentifier, { { "uid", kOwnUid }, { "msgid", "4" } }, 0,
        photo(100, 400, QColor(0x44, 0xaa, 0x66), QColor(0x22, 0x55, 0x33)));
    add(LQChatImageCell::kReuseIdentifier, { { "uid", kPeerUid }, { "msgid", "5" } }, 0,
        photo(300, 300, QColor(0xee, 0x88, 0x44), QColor(0xaa, 0x33, 0x22)));
    add(LQChatImageCell::kReuseIdentifier, { { "uid", kOwnUid }, { "msgid", "6" } }, 0,
        photo(300, 220, QColor(0x55, 0x66, 0x99), QColor(0xcc, 0xdd, 0xee)));
    add(LQChatEmotionCell::kReuseIdentifier, { { "uid", kPeerUid }, { "msgid", "7" } });
    add(LQChatSystemCell::kReuseIdentifier,
        { { "uid", kPeerUid }, { "content", QStringLiteral("小明已被拉黑，聊天请先取消拉黑") } },
        LQChatSystemCell::Blocked);
    add(LQChatSystemCell::kReuseIdentifier,
        { { "uid", kPeerUid }, { "content", QStringLiteral("已取消拉黑小明，可以正常聊天啦！") } },
        LQChatSystemCell::Unblocked);
    add(LQChatSystemCell::kReuseIdentifier,
        { { "uid", kOwnUid }, { "sex", "1" }, { "nickname", QStringLiteral("小明") },
            { "content", QStringLiteral("你送了小明玫瑰 x1") } },
        LQChatSystemCell::Gift);
    add(LQChatGiftCell::kReuseIdentifier,
        { { "uid", kPeerUid }, { "giftname", QStringLiteral("玫瑰") }, { "num", "3" },
            { "content", QStringLiteral("送你一束花") } });
    add(LQChatInviteToRoomCell::kReuseIdentifier,
        { { "uid", kPeerUid }, { "roomId", "9" }, { "roomName", QStringLiteral("音乐之夜") } });
    add(LQChatInviteToRoomCell::kReuseIdentifier,
        { { "uid", kOwnUid }, { "roomId", "8" }, { "roomName", QStringLiteral("我的房间") } });
    add(LQChatLiveStreamCell::kReuseIdentifier,
        { { "uid", kPeerUid }, { "title", QStringLiteral("私密直播邀请") },
            { "content", QStringLiteral("小明邀请你观看他的私密直播") } });
    add(LQChatLiveStreamCell::kReuseIdentifier,
        { { "uid", kOwnUid }, { "title", QStringLiteral("私密直播邀请") },
            { "content", QStringLiteral("我邀请你来看我的私密直播") } });

    window->setBackgroundColor(QColor(0xf4, 0xf4, 0xf4));
    auto list = std::make_shared<LQChatTableView>(QRectF(0, 0, 375, 667));
    conversation.attach(*list);
    window->addSubview(list);
    list->reloadData();
    list->layoutIfNeeded();

    // Unset gives an empty string, and then nothing is written to disk.
    const QString dir = qEnvironmentVariable("LQ_SNAPSHOT_DIR");
    int page = 0;
    for (bool bottom : { false, true }) {
        if (bottom)
            list->scrollToBottomAnimate(false, false);
        // The progress notice below is matched by msgid, so the picture's cell must already be set
        // up to receive it. It is sent in both rounds because scrolling can hand the row a reused
        // cell.
        list->layoutIfNeeded();
        // The own picture mid-upload.
        LQNotificationCenter::sendNotificationWithName(
            "recieveProgress", QVariantMap { { "msgid", "6" }, { "progress", 0.42 } });
        // The scale of 2 turns the 375 by 667 window into 750 by 1334 pixels.
        const QImage shot = ui::snapshot(*window, 2);
        EXPECT_EQ(shot.size(), QSize(750, 1334));
        if (!dir.isEmpty())
            shot.save(QDir(dir).filePath(QString("chat-list-%1.png").arg(++page)));
    }
    // Unless the content is taller than the list, scrolling to the bottom would move nothing and
    // both pictures would show the same rows. The four pictures at 160 and the time row at 40
    // already make 680.
    EXPECT_GT(list->contentSize().height(), 667);
}

} // namespace
