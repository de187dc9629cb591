// Ends its application while a transfer waits for an answer, then prints the
// names of the threads still running a moment later (one a line): a thread
// that has been told to finish can take that moment to leave.
#include "NetworkAccess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>

#include <chrono>
#include <cstdio>
#include <thread>

namespace
{

QByteArray threadNames()
{
    QByteArray names;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly))
            names += comm.readAll();
    }
    return names;
}

} // namespace

int main(int argc, char **argv)
{
    QTcpServer silent;
    {
        QCoreApplication app(argc, argv);
        if (!silent.listen(QHostAddress::LocalHost))
            return 2;
        platform::NetworkAccess::manager().get(
            QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(silent.serverPort()))));
        while (!silent.hasPendingConnections()) {
            app.processEvents();
            silent.waitForNewConnection(10);
        }
    }
    QByteArray names;
    for (int tries = 0; tries < 100; ++tries) {
        names = threadNames();
        if (!names.contains("QNetworkAccess"))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::fputs(names.constData(), stdout);
    return 0;
}
