#pragma once

#include <QByteArray>
#include <QString>
#include <QTcpServer>

#include <memory>

namespace lqtest
{

// An HTTP server on a free loopback port whose every GET is answered 200
// with a body of bodyBytes bytes, made a piece at a time as the client takes
// them: the test process never holds the body, so its peak memory is the
// client's. Without a stated length the body simply runs on until its end.
class LargeBodyServer
{
public:
    struct Options {
        qint64 bodyBytes = 0;
        bool statesLength = true;
        QByteArray contentType = "image/jpeg";
    };

    explicit LargeBodyServer(Options options);
    ~LargeBodyServer();

    QString url(const QString &path) const;
    int requests() const { return m_requests; }

private:
    void serve(class QTcpSocket *socket);

    Options m_options;
    QTcpServer m_server;
    int m_requests = 0;
};

} // namespace lqtest
