/*
 * Groundwork for testing the chat list without a socket: builders for frames and level data, and a
 * fixture with a signed-in user. A test calls makeList() first, wraps a chatBody() with
 * roomFrame() and hands it to post(), which delivers it as a notification named by its cid.
 * settleChat() then lets rendering and insertion finish before types() or a RecordingChatDelegate
 * is read. The user store, the animator and the services are shared by the process, so the fixture
 * resets them around each test.
 */
#pragma once

#include "UiTestSupport.h"

#include "ImageCache.h"
#include "LQCacheDataShare.h"
#include "LQImageAddress.h"
#include "LQLevelDataModel.h"
#include "LQLiveChatTableView.h"
#include "LQLiveChatTableViewCell.h"
#include "LQRedPacketServices.h"
#include "LQSingleChatScreenServices.h"
#include "LQUserInfosModel.h"
#include "LayerAnimator.h"
#include "WebImageManager.h"
#include "WorkQueue.h"

#include <QPainter>

#include <QCoreApplication>
#include <QJsonDocument>

namespace livechattest
{

inline const QString kRoom = QStringLiteral("8001");
inline const QString kOwnUid = QStringLiteral("100");

inline std::shared_ptr<LQLevelDataModel> levelEntry(
    const QString &level, const QString &color, const QString &icon)
{
    // The level doubles as the entry's lid. The colour is six hex digits without a leading #.
    auto entry = std::make_shared<LQLevelDataModel>();
    entry->level = level;
    entry->lid = level;
    entry->color = color;
    entry->icon = icon;
    return entry;
}

// The body is turned into JSON text, so the receiver has to parse it as it would a received frame.
// The room travels separately as a number in extend1; pass another room to make a frame from
// elsewhere.
inline LQSocketMessagePtr roomFrame(int cid, const QVariantMap &body, const QString &room = kRoom)
{
    auto frame = std::make_shared<LQSocketMessageModel>();
    frame->cid = cid;
    frame->extend1 = room.toInt();
    frame->jsondata
        = QString::fromUtf8(QJsonDocument::fromVariant(body).toJson(QJsonDocument::Compact));
    return frame;
}

// A text line as the room socket sends it.
inline QVariantMap chatBody(const QString &id, const QString &uid, const QString &text,
    const QString &level = "3", const QString &type = "1")
{
    // The level goes in under both keys, and the nickname follows from the uid: "7" gives "user7".
    return { { "code", 1 }, { "msg", text },
        { "msgdata",
            QVariantMap { { "id", id }, { "uid", uid }, { "nickname", "user" + uid },
                { "level", level }, { "lev", level }, { "type", type }, { "danmu", "0" } } } };
}

// Level icons in the image loader's disk cache, as if downloaded before: a
// coloured plate with the level's number.
inline void cacheLevelIcons(const QStringList &levels)
{
    for (const QString &level : levels) {
        QImage icon(36, 24, QImage::Format_ARGB32_Premultiplied);
        icon.fill(Qt::transparent);
        QPainter p(&icon);
        p.setRenderHint(QPainter::Antialiasing);
        // Gives each level its own hue: level 7 gets 259, and level 12 gets 444 % 360 = 84.
        p.setBrush(QColor::fromHsv((level.toInt() * 37) % 360, 200, 230));
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(0, 0, 36, 24), 8, 8);
        p.setPen(Qt::white);
        QFont font;
        font.setPixelSize(16);
        font.setBold(true);
        p.setFont(font);
        p.drawText(QRectF(0, 0, 36, 24), Qt::AlignCenter, level);
        // Painting must end before the image is handed on, as it should not be copied with a
        // painter still active on it.
        p.end();
        const QUrl url = LQImageAddress::urlWithSubURLString("level/" + level + ".png");
        // The key has to be the one the loader derives from the same address, or the lookup would
        // miss. At scale 2 the 36 x 24 pixels make an icon of 18 x 12 points.
        ui::ImageCache::shared()->storeImage(
            ui::Image(icon, 2), ui::WebImageManager::cacheKey(url));
    }
}

// Rendering ran and its results were inserted.
inline void settleChat()
{
    // The queue goes first, since finished work posts its results as events. Handling those can
    // queue more work, hence the repeats. The clock is not moved, so anything waiting on a timer
    // stays pending.
    for (int i = 0; i < 3; ++i) {
        ui::WorkQueue::parseQueue().waitForDone();
        QCoreApplication::sendPostedEvents();
    }
}

// A signed-in user, a level table and a list watching room 8001.
class LiveChatTest : public uitest::UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // The room's red-packet cells, as the app installs them.
        LQRedPacketServices::install();
        // The animator outlives each test; its frames ran on the last test's clock.
        ui::LayerAnimator::shared().reset();
        LQCacheDataShare::resetShareStore();
        auto user = std::make_shared<LQUserInfosModel>();
        user->uid = kOwnUid;
        user->nickname = QStringLiteral("我");
        user->level = "3";
        user->lev = "3";
        user->diamond = "5";
        LQCacheDataShare::shareStore()->setUserDetailInfo(user);
        // Levels 7, 12 and 25 have entries; level 3, which the user and chatBody() use by default,
        // has none.
        LQCacheDataShare::shareStore()->setLevelModelArray(
            { levelEntry("7", "00ff00", "level/7.png"), levelEntry("12", "000000", "level/12.png"),
                levelEntry("25", "ff66cc", "level/25.png") });
    }
    void TearDown() override
    {
        // The list is let go first, then work still under way is drained here, so that it can't
        // run into the next test.
        list.reset();
        settleChat();
        LQCacheDataShare::resetShareStore();
        ui::LayerAnimator::shared().reset();
        LQSingleChatScreenServices::reset();
        UiTest::TearDown();
    }
    std::shared_ptr<LQLiveChatTableView> makeList(const QRectF &frame = QRectF(0, 300, 319, 250))
    {
        LQLiveChatNeighbours neighbours;
        neighbours.currentRoomId = [] { return kRoom; };
        // Reads the flag at each call, so a test can change comboShowing after the list is made.
        neighbours.isComboSendShowing = [this] { return comboShowing; };
        list
            = std::make_shared<LQLiveChatTableView>(frame, ui::TableView::Style::Plain, neighbours);
        window->addSubview(list);
        // Whatever the list adds on its own at the start is in and laid out before the test
        // begins.
        settleChat();
        list->layoutIfNeeded();
        return list;
    }
    static void post(const LQSocketMessagePtr &frame)
    {
        // Does not wait for rendering; call settleChat() before looking at the rows.
        LQNotificationCenter::sendNotificationWithName(
            QString::number(frame->cid), QVariant::fromValue(frame));
    }
    QStringList types() const
    {
        // Types in row order. Needs a list from makeList().
        QStringList all;
        for (int i = 0; i < list->dataSourceHelper().numberOfData(); ++i)
            all << list->dataSourceHelper().modelAtIndex(i)->type;
        return all;
    }

    bool comboShowing = false;
    std::shared_ptr<LQLiveChatTableView> list;
};

// Writes down the data source's calls, then lets the list answer them.
class RecordingChatDelegate : public LQLiveChatDataSourceHelperDelegate
{
public:
    explicit RecordingChatDelegate(LQLiveChatTableView &list)
        : m_list(list)
    {
        // Takes the list's place as delegate, and the destructor puts the list back. The recorder
        // must therefore be destroyed before the list it refers to.
        list.dataSourceHelper().delegate = this;
    }
    ~RecordingChatDelegate() override { m_list.dataSourceHelper().delegate = &m_list; }
    void dataSourceHelper(
        LQLiveChatDataSourceHelper &helper, const RoomChatModelPtr &model) override
    {
        inserted.push_back(model);
        m_list.dataSourceHelper(helper, model);
    }
    // Holds the models in the order of the calls and keeps them alive even after the list has
    // dropped them.
    std::vector<RoomChatModelPtr> inserted;

private:
    LQLiveChatTableView &m_list;
};

} // namespace livechattest
