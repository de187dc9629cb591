#pragma once

#include "ChatTestSupport.h"

#include "LQDBCreateTable.h"
#include "LQDBManager.h"
#include "LQDBTableCatalog.h"
#include "LQDialogView.h"
#include "LQSingleChatDBOperate.h"
#include "LQSingleChatDataSourceHelper.h"
#include "LQSingleChatSocketManager.h"
#include "LQSocketFrameBuilder.h"
#include "LQSocketMessageCenter.h"
#include "LQStorageTables.h"
#include "LQToastBoxView.h"
#include "LQUserVerifyModel.h"

#include <QCoreApplication>

namespace singlechattest
{

using chattest::kOwnUid;
using chattest::kPeerUid;

// The signed-in user with a fresh database, a fresh sender and message socket
// (never connected), a key window for toasts, on the hand clock.
class SingleChatTest : public chattest::ChatTest
{
protected:
    void SetUp() override
    {
        ChatTest::SetUp();
        window->makeKeyAndVisible();
        LQStorageTables::registerTables(LQDBTableCatalog::shared());
        // A database file of its own per test; rows carry the user's uid.
        static int nextFile = 0;
        auto verify = std::make_shared<LQUserVerifyModel>();
        verify->uid = QString::number(900'000 + ++nextFile);
        LQCacheDataShare::shareStore()->setUserVerifyInfo(verify);
        ASSERT_TRUE(LQDBCreateTable::createBatabaseTables());
        LQSocketMessageCenter::resetInstance();
        LQSingleChatSocketManager::resetSharedManager();
    }
    void TearDown() override
    {
        // What the test left on the database queue finishes now, and its
        // answers (unread recounts among them) land in this test, not the next.
        LQDBManager::executeInTransaction([] {});
        QCoreApplication::sendPostedEvents();
        LQDialogView::dismissDialog();
        LQSingleChatSocketManager::resetSharedManager();
        LQSocketMessageCenter::resetInstance();
        ChatTest::TearDown();
    }

    static QString toastText()
    {
        auto *box = dynamic_cast<LQToastBoxView *>(LQDialogView::shareDialog()->mDialogView());
        return box ? box->text() : QString();
    }
    // A frame as the socket posts it under its command number.
    static void post(qint32 cid, qint64 sender, const QVariantMap &body, qint32 extend1 = 0)
    {
        const LQSocketMessagePtr frame = LQSocketFrameBuilder::create(cid, sender, body, extend1);
        LQNotificationCenter::sendNotificationWithName(
            QString::number(cid), QVariant::fromValue(frame));
    }
    // Stored messages of the peer, one per minute from base (no time rows between them).
    static void storeMessages(
        const QString &peer, int count, qint64 base = 1'600'000'000'000, qint64 stepMs = 60'000)
    {
        LQSingleChatMessageList models;
        for (int i = 0; i < count; ++i)
            models << chattest::message(
                { { "cid", "2001" }, { "msgid", QString("m%1").arg(i + 1, 5, 10, QChar('0')) },
                    { "uid", peer }, { "time", QString::number(base + i * stepMs) },
                    { "content", QString("第%1条").arg(i + 1) } });
        ASSERT_TRUE(LQSingleChatDBOperate::writeMultiDataToSingleChatTableWithFid(peer, models));
    }
};

} // namespace singlechattest
