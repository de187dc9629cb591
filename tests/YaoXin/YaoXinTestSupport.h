#pragma once

#include "LQBadgeCounts.h"
#include "LQNotificationCenter.h"
#include "LQSingleChatDBOperate.h"
#include "LQUserDefaultsStore.h"
#include "LQYaoXinDBOperate.h"
#include "LayerAnimator.h"
#include "PushTablesFixture.h"

// A signed-in user's conversation rows, chats and counters written directly,
// and the unread totals the list posts.
class YaoXinRowsTest : public PushTablesTest
{
protected:
    static constexpr qint64 kSettleMs = 3000;
    void SetUp() override
    {
        PushTablesTest::SetUp();
        // An animation the last test left would keep the animator's display
        // link client, whose timer the clock's reset dropped: none would end.
        ui::LayerAnimator::shared().reset();
        LQNotificationCenter::addNotificationWithObserver(this, "TabbbarUnreadCount",
            [this](const LQNotification &n) { totals << n.object.toLongLong(); });
    }
    void TearDown() override
    {
        // Lets running animations (page scrolls, toasts) end on this test's clock.
        advance(kSettleMs);
        LQNotificationCenter::removeNotificationWithObserver(this);
        LQUserDefaultsStore::removeUserDefaultsWithKey("SingleChatDraftBox");
        ui::LayerAnimator::shared().reset();
        PushTablesTest::TearDown();
    }

    // A row of typeId at a 13-digit time; later rows are newer.
    LQYaoXinPtr row(const QString &typeId, const QVariantMap &fields = {})
    {
        auto model = std::make_shared<LQYaoXinModel>();
        model->setValueWithDict(fields);
        model->typeId = typeId;
        if (model->time.isEmpty())
            model->time = QString::number(1'700'000'000'000 + (++m_clock) * 1000);
        EXPECT_TRUE(LQYaoXinDBOperate::writeDataToYaoXinInfosTableWithModel(model, { "typeId" }));
        return model;
    }
    // A chat row with `unread` unread and one read message from the peer.
    void chat(const QString &uid, int unread, const QVariantMap &fields = {})
    {
        QVariantMap all = fields;
        all.insert("uid", uid);
        row("singleChat" + uid, all);
        LQSingleChatMessageList messages;
        for (int i = 0; i <= unread; ++i) {
            auto m = std::make_shared<LQSingleChatMessageModel>();
            m->msgid = QStringLiteral("%1-%2").arg(uid).arg(i);
            m->uid = uid;
            m->cid = "2001";
            m->content = "hi";
            m->isread = i == 0 ? "1" : "0";
            messages << m;
        }
        EXPECT_TRUE(LQSingleChatDBOperate::writeMultiDataToSingleChatTableWithFid(uid, messages));
    }
    void setCounter(const QString &key, const QString &value)
    {
        LQUserDefaultsStore::addUserDefaultsWithKey(key, value);
    }
    QString giftKey() const { return LQBadgeCounts::giftAwardCountKey(me); }
    QString friendKey() const { return LQBadgeCounts::friendRequestCountKey(me); }

    QList<qint64> totals;

private:
    int m_clock = 0;
};
