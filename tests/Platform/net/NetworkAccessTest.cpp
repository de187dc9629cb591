#include "NetworkAccess.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>

namespace
{

// A loopback server that answers GETs on a kept-alive connection and, after
// counting it, either answers a POST or closes its connection unanswered.
class CountingServer
{
public:
    explicit CountingServer(bool answersPosts)
        : m_answersPosts(answersPosts)
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                QObject::connect(
                    socket, &QTcpSocket::readyRead, socket, [this, socket] { serve(socket); });
        });
    }
    QUrl url() const
    {
        return QUrl(
            QStringLiteral("http://127.0.0.1:%1/gift/send.html").arg(m_server.serverPort()));
    }
    QList<QByteArray> posts;

private:
    void serve(QTcpSocket *socket)
    {
        QByteArray &pending = m_pending[socket];
        pending += socket->readAll();
        for (qsizetype end; (end = pending.indexOf("\r\n\r\n")) >= 0;) {
            const QByteArray head = pending.left(end).toLower();
            const qsizetype field = head.indexOf("content-length:");
            const int length = field < 0
                ? 0
                : head.mid(field + 15, head.indexOf("\r\n", field) - field - 15).trimmed().toInt();
            if (pending.size() < end + 4 + length)
                return;
            const QByteArray body = pending.mid(end + 4, length);
            pending.remove(0, end + 4 + length);
            if (head.startsWith("post")) {
                posts << body;
                if (!m_answersPosts) {
                    socket->close();
                    return;
                }
            }
            socket->write(
                "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: keep-alive\r\n\r\nok");
        }
    }

    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_pending;
    const bool m_answersPosts;
};

// What a POST did after a GET had left its connection open for reuse.
struct Outcome {
    QNetworkReply::NetworkError error;
    QByteArray answer;
};
Outcome postAfterAGet(CountingServer &server)
{
    std::unique_ptr<QNetworkReply> get(
        platform::NetworkAccess::manager().get(QNetworkRequest(server.url())));
    EXPECT_TRUE(lqtest::waitUntil([&] { return get->isFinished(); }));
    QNetworkRequest request(server.url());
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    std::unique_ptr<QNetworkReply> post(platform::NetworkAccess::post(request, "giftid=3&count=1"));
    EXPECT_TRUE(lqtest::waitUntil([&] { return post->isFinished(); }));
    return { post->error(), post->readAll() };
}

TEST(NetworkAccess, APostUnansweredOnAReusedConnectionIsNotSentAgain)
{
    CountingServer closing(false);
    const Outcome unanswered = postAfterAGet(closing);
    EXPECT_NE(unanswered.error, QNetworkReply::NoError);
    QCoreApplication::processEvents();
    EXPECT_EQ(closing.posts, QList<QByteArray> { "giftid=3&count=1" });

    CountingServer answering(true);
    const Outcome answered = postAfterAGet(answering);
    EXPECT_EQ(answered.error, QNetworkReply::NoError);
    EXPECT_EQ(answered.answer, "ok");
    EXPECT_EQ(answering.posts, QList<QByteArray> { "giftid=3&count=1" });
}

// What tests end with: the transfer still waiting for its answer ends as a
// cancel its caller hears, and one already answered keeps its answer.
TEST(NetworkAccess, AbortingEndsOnlyTheRunningTransfersAndTellsTheirCallers)
{
    CountingServer answering(true);
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    auto &manager = platform::NetworkAccess::manager();
    std::unique_ptr<QNetworkReply> answered(manager.get(QNetworkRequest(answering.url())));
    ASSERT_TRUE(lqtest::waitUntil([&] { return answered->isFinished(); }));
    std::unique_ptr<QNetworkReply> waiting(manager.get(QNetworkRequest(
        QUrl(QStringLiteral("http://127.0.0.1:%1/user/login.html").arg(silent.serverPort())))));
    int told = 0;
    QObject::connect(waiting.get(), &QNetworkReply::finished, [&told] { ++told; });
    ASSERT_TRUE(lqtest::waitUntil([&] { return silent.hasPendingConnections(); }));
    EXPECT_EQ(platform::NetworkAccess::running(), QList<QUrl> { waiting->url() });

    EXPECT_EQ(platform::NetworkAccess::abortRunning(), 1);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(waiting->error(), QNetworkReply::OperationCanceledError);
    EXPECT_EQ(answered->error(), QNetworkReply::NoError);
    EXPECT_EQ(answered->readAll(), "ok");
    EXPECT_TRUE(platform::NetworkAccess::running().isEmpty());
    EXPECT_EQ(platform::NetworkAccess::abortRunning(), 0);
}

// A transfer ended in the same turn of the loop that made it (a cell reused
// at once, a screen left at once) fails once, by the time the end returns,
// and nothing of it comes later: Qt would otherwise start it after the abort
// and fail it again. A slow main thread may hear a closed port's refusal
// before the cancel: that is its one failure then.
TEST(NetworkAccess, ATransferEndedAsSoonAsItIsMadeFailsOnceAsACancel)
{
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler before = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext &, const QString &text) {
            if (type == QtWarningMsg)
                warnings << text;
        });
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QUrl refused(
        QStringLiteral("http://127.0.0.1:%1/rank/exp.html").arg(closed.serverPort()));
    closed.close();
    CountingServer answering(true);
    QNetworkRequest form(answering.url());
    form.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    auto &manager = platform::NetworkAccess::manager();
    const struct {
        const char *what;
        std::function<QNetworkReply *()> make;
        std::function<void(QNetworkReply *)> end;
        bool refused;
    } cases[] = {
        { "a GET to a closed port", [&] { return manager.get(QNetworkRequest(refused)); },
            platform::NetworkAccess::abort, true },
        { "a POST", [&] { return platform::NetworkAccess::post(form, "giftid=3"); },
            platform::NetworkAccess::abort, false },
        { "every transfer at the end of a test",
            [&] { return manager.get(QNetworkRequest(refused)); },
            [](QNetworkReply *) { platform::NetworkAccess::abortRunning(); }, true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<QNetworkReply> reply(c.make());
        QList<QNetworkReply::NetworkError> errors;
        int finished = 0;
        QObject::connect(reply.get(), &QNetworkReply::errorOccurred,
            [&errors](QNetworkReply::NetworkError e) { errors << e; });
        QObject::connect(reply.get(), &QNetworkReply::finished, [&finished] { ++finished; });
        c.end(reply.get());
        ASSERT_EQ(errors.size(), 1) << "heard now";
        const QNetworkReply::NetworkError first = errors.first();
        EXPECT_TRUE(first == QNetworkReply::OperationCanceledError
            || (c.refused && first == QNetworkReply::ConnectionRefusedError))
            << first;
        lqtest::waitUntil([] { return false; }, 300);
        EXPECT_EQ(errors, QList { first }) << "and only once";
        EXPECT_EQ(finished, 1);
    }
    qInstallMessageHandler(before);
    EXPECT_TRUE(warnings.filter(QStringLiteral("only be called once")).isEmpty())
        << warnings.join('\n').toStdString();
}

// Left running, the manager's thread could start a host lookup after the
// application is gone, which crashes the program as it ends.
TEST(NetworkAccess, ATransferUnderWayEndsWithTheApplication)
{
    QProcess program;
    program.start(QStringLiteral(LQ_TRANSFER_AT_EXIT));
    ASSERT_TRUE(program.waitForFinished(20000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    const QString threads = QString::fromUtf8(program.readAllStandardOutput());
    EXPECT_FALSE(threads.isEmpty());
    EXPECT_FALSE(threads.contains(QStringLiteral("QNetworkAccess"))) << threads.toStdString();
}

} // namespace
