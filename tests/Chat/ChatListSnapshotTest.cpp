/*
 * Builds a short conversation holding each registered kind of chat cell, lays it out in a real
 * chat table and renders it from the top and from the bottom. The test fills a list of rows, and
 * one object serves as both data source and delegate, so a cell's content and its height come from
 * the same row. Pictures are painted locally and set on the cells after their setup. The checks
 * cover only the size of the rendered image and the length of the list; how the cells look is left
 * to the PNG files, written when LQ_SNAPSHOT_DIR is set.
 */
#include "ChatTestSupport.h"

#include "LQChatEmotionCell.h"
#include "LQChatImageCell.h"
#include "LQChatInviteToRoomCell.h"
#include "LQChatLiveStreamCell.h"
#include "LQChatSystemCell.h"
#include "LQChatTableView.h"
#include "LQChatTextCell.h"
#include "LQNotificationCenter.h"
#include "Snapshot.h"

#include <QDir>
#include <QPainter>

using namespace chattest;

namespace {

// A drawn smiley and flat pictures stand in for what the service would send.
ui::Image smiley(int size)
{
    // The bitmap has twice the asked size and is handed over with scale 2, so smiley(21) paints 42
    // by 42 pixels for a 21 point picture. The drawing below is in pixels, with size as the middle
    // of the face.
    QImage bitmap(size * 2, size * 2, QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(Qt::transparent);
    QPainter p(&bitmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0xff, 0xcc, 0x33));
    p.setPen(QPen(QColor(0xcc, 0x88, 0x00), size / 10.0));
    p.drawEllipse(QRectF(2, 2, size * 2 - 4, size * 2 - 4));
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(size * 0.7, size * 0.8), size / 8.0, size / 8.0);
    p.drawEllipse(QPointF(size * 1.3, size * 0.8), size / 8.0, size / 8.0);
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. Starting
    // at 200 degrees and sweeping 140 ends at 340, which passes through the bottom at 270 and
    // gives a smile.
    p.drawArc(QRectF(size * 0.5, size * 0.7, size, size * 0.8), 200 * 16, 140 * 16);
    return ui::Image(bitmap, 2);
}

ui::Image photo(int w, int h, QColor from, QColor to)
{
    QImage bitmap(w, h, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&bitmap);
    QLinearGradient g(0, 0, w, h);
    g.setColorAt(0, from);
    g.setColorAt(1, to);
    // A new QImage has undefined pixels. The gradient fill covers the whole rectangle, so no
    // clearing is needed first.
    p.fillRect(bitmap.rect(), g);
    return ui::Image(bitmap);
}

struct Row {
    // A plain pointer that the row doesn't own; the test passes the cells' static identifiers,
    // which outlive the rows. It selects both the cell class and the height.
    const char *reuse;
    int tipType = 0;
    std::shared_ptr<LQSingleChatMessageModel> model;
    // Filled for picture rows only; the other kinds keep the empty default.
    ui::Image image;
};

// What the conversation's cell manager will do: one cell class per kind,
// heights by kind, pictures passed in by message.
class Conversation : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    std::vector<Row> rows;

    int numberOfRowsInSection(ui::TableView &, int) override { return int(rows.size()); }
    ui::TableViewCell::Ptr cellForRowAtIndexPath(ui::TableView &table, const ui::IndexPath &path) override
    {
        const Row &row = rows[size_t(path.row)];
        // The cast result is used unchecked, so each class registered with the table has to derive
        // from LQChatBaseCell.
        auto cell = std::dynamic_pointer_cast<LQChatBaseCell>(table.dequeueReusableCell(row.reuse, path));
        // Written for each row, including those with 0, so that a reused cell can't keep the tip
        // type of an earlier row.
        cell->tipType = row.tipType;
        if (auto image = std::dynamic_pointer_cast<LQChatImageCell>(cell))
            image->setupCellWithSingleChatModel(row.model, row.image);
        else
            cell->setupCellWithSingleChatModel(row.model);
        if (auto text = std::dynamic_pointer_cast<LQChatTextCell>(cell)) {
            // The inline views belong to the emoticons in the text just set, so their pictures can
            // only be filled in after the setup above.
            for (const auto &view : text->messageLabel().inlineViews())
                view->setImage(smiley(21));
        }
        if (auto emotion = std::dynamic_pointer_cast<LQChatEmotionCell>(cell))
            emotion->emotionImageView().setImage(smiley(50));
        return cell;
    }
    qreal heightForRowAtIndexPath(ui::TableView &, const ui::IndexPath &path) override
    {
        const Row &row = rows[size_t(path.row)];
        // Turning the identifier into a QString makes the comparisons below go by text, not by
        // pointer.
        const QString reuse = row.reuse;
        if (reuse == LQChatTextCell::kReuseIdentifier)
            return LQChatTextCell::sizeForMessage(row.model->content).height() + 25;
        if (reuse == LQChatImageCell::kReuseIdentifier)
            return 160;
        if (reuse == LQChatSystemCell::kReuseIdentifier)
            return 40;
        if (reuse == LQChatLiveStreamCell::kReuseIdentifier)
            return LQChatLiveStreamCell::kRowHeight;
        // Emotion and room invitation rows end up here. A new kind of cell gets this height too
        // unless it has its own branch.
        return 70;
    }
};

template <class Cell> void registerCell(ui::TableView &table)
{
    // The table calls this factory with the reuse identifier when it needs a new cell, so the
    // identifier used in a row must be one registered here.
    table.registerClass(Cell::kReuseIdentifier, [](const QString &id) { return std::make_shared<Cell>(id); });
}

class ChatListSnapshotTest : public ChatTest {};

TEST_F(ChatListSnapshotTest, EveryKindOnBothSides)
{
    const qint64 now = platform::RunLoop::main().epochMs();
    Conversation conversation;
    // The defaults suit plain rows: tip type 0 and no picture. Rows appear in the list in the
    // order of these calls.
    auto add = [&](const char *reuse, const QVariantMap &fields, int tipType = 0, ui::Image image = {}) {
        conversation.rows.push_back({reuse, tipType, message(fields), image});
    };
    add(LQChatSystemCell::kReuseIdentifier, {{"time", QString::number(now - 60'000)}, {"msgid", "t"}},
        LQChatSystemCell::Time);
    add(LQChatTextCell::kReuseIdentifier,
        {{"uid", kPeerUid}, {"msgid", "1"}, {"content", QStringLiteral("周末一起看直播吗[微笑] 地址 www.example.com/live")}});
    add(LQChatTextCell::kReuseIdentifier,
        {{"uid", kOwnUid}, {"msgid", "2"}, {"content", QStringLiteral("好呀[微笑]")}, {"isFail", "1"}});
    // The four pictures differ in shape: 4:1 wide, 1:4 tall, square and slightly wide. All share
    // the row height of 160, so the cell has to fit each shape into the same space.
    add(LQChatImageCell::kReuseIdentifier, {{"uid", kPeerUid}, {"msgid", "3"}}, 0,
        photo(600, 150, QColor(0x33, 0x99, 0xcc), QColor(0x99, 0x33, 0xcc)));
    add(LQChatImageCell::kReuseIdentifier, {{"uid", kOwnUid}, {"msgid", "4"}}, 0,
        photo(100, 400, QColor(0x44, 0xaa, 0x66), QColor(0x22, 0x55, 0x33)));
    add(LQChatImageCell::kReuseIdentifier, {{"uid", kPeerUid}, {"msgid", "5"}}, 0,
        photo(300, 300, QColor(0xee, 0x88, 0x44), QColor(0xaa, 0x33, 0x22)));
    add(LQChatImageCell::kReuseIdentifier, {{"uid", kOwnUid}, {"msgid", "6"}}, 0,
        photo(300, 220, QColor(0x55, 0x66, 0x99), QColor(0xcc, 0xdd, 0xee)));
    add(LQChatEmotionCell::kReuseIdentifier, {{"uid", kPeerUid}, {"msgid", "7"}});
    add(LQChatSystemCell::kReuseIdentifier,
        {{"uid", kPeerUid}, {"content", QStringLiteral("小明已被拉黑，聊天请先取消拉黑")}}, LQChatSystemCell::Blocked);
    add(LQChatSystemCell::kReuseIdentifier,
        {{"uid", kPeerUid}, {"content", QStringLiteral("已取消拉黑小明，可以正常聊天啦！")}}, LQChatSystemCell::Unblocked);
    add(LQChatSystemCell::kReuseIdentifier,
        {{"uid", kOwnUid}, {"sex", "1"}, {"nickname", QStringLiteral("小明")}, {"content", QStringLiteral("你送了小明玫瑰 x1")}},
        LQChatSystemCell::Gift);
    add(LQChatInviteToRoomCell::kReuseIdentifier, {{"uid", kPeerUid}, {"roomId", "9"}, {"roomName", QStringLiteral("音乐之夜")}});
    add(LQChatInviteToRoomCell::kReuseIdentifier, {{"uid", kOwnUid}, {"roomId", "8"}, {"roomName", QStringLiteral("我的房间")}});
    add(LQChatLiveStreamCell::kReuseIdentifier,
        {{"uid", kPeerUid}, {"title", QStringLiteral("私密直播邀请")}, {"content", QStringLiteral("小明邀请你观看他的私密直播")}});
    add(LQChatLiveStreamCell::kReuseIdentifier,
        {{"uid", kOwnUid}, {"title", QStringLiteral("私密直播邀请")}, {"content", QStringLiteral("我邀请你来看我的私密直播")}});

    window->setBackgroundColor(QColor(0xf4, 0xf4, 0xf4));
    auto list = std::make_shared<LQChatTableView>(QRectF(0, 0, 375, 667));
    registerCell<LQChatTextCell>(*list);
    registerCell<LQChatImageCell>(*list);
    registerCell<LQChatEmotionCell>(*list);
    registerCell<LQChatSystemCell>(*list);
    registerCell<LQChatInviteToRoomCell>(*list);
    registerCell<LQChatLiveStreamCell>(*list);
    // Source and delegate are set before reloadData, which needs them to learn the rows and their
    // heights.
    list->setDataSource(&conversation);
    list->setDelegate(&conversation);
    window->addSubview(list);
    list->reloadData();
    list->layoutIfNeeded();

    const QString dir = qEnvironmentVariable("LQ_SNAPSHOT_DIR");
    int page = 0;
    for (bool bottom : {false, true}) {
        // The first pass shows the top of the list as it was loaded, the second its end. Scrolling
        // changes which rows are visible, hence the new layout before the notification and the
        // snapshot.
        if (bottom)
            list->scrollToBottomAnimate(false, false);
        list->layoutIfNeeded();
        // The own picture mid-upload.
        LQNotificationCenter::sendNotificationWithName("recieveProgress", QVariantMap{{"msgid", "6"}, {"progress", 0.42}});
        const QImage shot = ui::snapshot(*window, 2);
        // The snapshot has scale 2, so a window of 375 by 667 points gives 750 by 1334 pixels.
        EXPECT_EQ(shot.size(), QSize(750, 1334));
        if (!dir.isEmpty())
            shot.save(QDir(dir).filePath(QString("chat-list-%1.png").arg(++page)));
    }
    // The list must be taller than the window or both passes would show the same rows. The four
    // pictures and four system rows alone take 4 * 160 + 4 * 40 = 800 points.
    EXPECT_GT(list->contentSize().height(), 667);
}

} // namespace
