// The user 10001 sends one text to 10002 through the stand-in, as the chat
// screen sends it (the push filing installed, the text handed to the message
// socket), and kills itself (SIGKILL: no destructor, no pending timer runs)
// the moment the service's receipt for it arrives. Prints "sent <msgid>" once
// the text is handed over.
#include "LQCacheDataShare.h"
#include "LQDBCreateTable.h"
#include "LQDBTableCatalog.h"
#include "LQNotificationObserver.h"
#include "LQSocketMessageCenter.h"
#include "LQSocketMessageDBOperate.h"
#include "LQSocketMessageHelper.h"
#include "LQSocketSession.h"
#include "LQStorageTables.h"
#include "Settings.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 4)
        return 2;
    const QString me = QStringLiteral("10001");
    const QString peer = QStringLiteral("10002");
    const int port = QString::fromLocal8Bit(argv[2]).toInt();
    const QString msgid = QString::fromLocal8Bit(argv[3]);
    platform::Settings::shared().set("data-dir", QString::fromLocal8Bit(argv[1]));
    LQStorageTables::registerTables(LQDBTableCatalog::shared());
    LQCacheDataShare::shareStore()->userVerifyInfo()->uid = me;
    if (!LQDBCreateTable::createBatabaseTables())
        return 1;
    LQSocketSession::setProvider([me] {
        return LQSocketCredentials { me, "standin-token-" + me, "DEVICE", "" };
    });
    LQSocketMessageDBOperate::install();
    LQNotificationObserver receipts;
    receipts.observe(QStringLiteral("2001"), [&msgid](const LQNotification &note) {
        const auto frame = note.objectAs<LQSocketMessagePtr>();
        if (frame && frame->uid == 0 && frame->getJsonDict().value("msgid").toString() == msgid)
            std::raise(SIGKILL);
    });
    LQSocketMessageCenter::socketConnectWithHost("127.0.0.1", port, [&](bool verified) {
        if (!verified)
            QCoreApplication::exit(3);
        LQSocketMessageHelper::sendSocketTextMessage(QStringLiteral("刚发出的话"), peer, msgid);
        std::printf("sent %s\n", qPrintable(msgid));
        std::fflush(stdout);
    });
    return app.exec();
}
