// The user 10001 chatting with 10002 through the stand-in, as the client does:
// the push filing installed, each own message stored as a pending row before
// it is handed to the socket (as the chat screen stores it), one every 10 ms,
// and a connection that was given up dialled again; messages an earlier run
// left waiting are failed at start, and a receipt is waited for the time-out
// given (ms). Prints "stored <msgid>" once a message's row is committed. Runs
// until it is killed.
#include "LQCacheDataShare.h"
#include "LQDBCreateTable.h"
#include "LQDBTableCatalog.h"
#include "LQSingleChatDBOperate.h"
#include "LQSingleChatMessageModel.h"
#include "LQSocketMessageCenter.h"
#include "LQSocketMessageDBOperate.h"
#include "LQSocketMessageHelper.h"
#include "LQSocketSession.h"
#include "LQStorageTables.h"
#include "RunLoop.h"
#include "Settings.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 6)
        return 2;
    const QString me = QStringLiteral("10001");
    const QString peer = QStringLiteral("10002");
    const int port = QString::fromLocal8Bit(argv[2]).toInt();
    const int first = QString::fromLocal8Bit(argv[3]).toInt();
    const int count = QString::fromLocal8Bit(argv[4]).toInt();
    const qint64 receiptTimeOutMs = QString::fromLocal8Bit(argv[5]).toLongLong();
    platform::Settings::shared().set("data-dir", QString::fromLocal8Bit(argv[1]));
    LQStorageTables::registerTables(LQDBTableCatalog::shared());
    LQCacheDataShare::shareStore()->userVerifyInfo()->uid = me;
    if (!LQDBCreateTable::createBatabaseTables())
        return 1;
    LQSocketSession::setProvider([me] {
        return LQSocketCredentials { me, "standin-token-" + me, "DEVICE", "" };
    });
    LQSocketMessageDBOperate::install();
    LQSocketMessageDBOperate::shared().receiptWatch().setTimeOut(receiptTimeOutMs);
    LQSocketMessageDBOperate::failMessagesLeftWaiting();
    LQSocketMessageCenter::monitorSocketStatus([port](int status) {
        if (status == 0)
            platform::RunLoop::main()
                .after(50,
                    [port] {
                        LQSocketMessageCenter::socketConnectWithHost("127.0.0.1", port, nullptr);
                    })
                .detach();
    });
    LQSocketMessageCenter::socketConnectWithHost("127.0.0.1", port, nullptr);

    int next = first;
    platform::TimerHandle sending = platform::RunLoop::main().every(10, [&] {
        if (next >= first + count)
            return;
        const QString msgid = QStringLiteral("u-%1").arg(next++);
        const QString content = QStringLiteral("第%1条").arg(msgid);
        auto row = std::make_shared<LQSingleChatMessageModel>();
        row->msgid = msgid;
        row->content = content;
        row->uid = me;
        row->cid = QStringLiteral("2001");
        row->isread = QStringLiteral("1");
        row->time = QString::number(platform::RunLoop::main().nowMs());
        if (!LQSingleChatDBOperate::writeDataToSingleChatTableWithFid(peer, row))
            return;
        std::printf("stored %s\n", qPrintable(msgid));
        std::fflush(stdout);
        LQSocketMessageHelper::sendSocketTextMessage(content, peer, msgid);
    });
    return app.exec();
}
