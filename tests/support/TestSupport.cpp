/*
 * Gives tests readable failure output for Qt values, and ways to wait on real I/O and on a
 * hand-driven clock. ClockTest keeps the main run loop on the manual clock and collects the log
 * lines between SetUp() and TearDown(); its pumpUntil() alternates short real waits through
 * waitUntil() with steps of that clock.
 */
#include "TestSupport.h"

#include "Log.h"
#include "NetworkAccess.h"
#include "RunLoop.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QJsonDocument>
#include <QThread>

// GoogleTest finds PrintTo by argument-dependent lookup, so the overloads must sit in the
// namespace of the Qt types.
QT_BEGIN_NAMESPACE
void PrintTo(const QString &value, std::ostream *os)
{
    *os << '"' << value.toStdString() << '"';
}
void PrintTo(const QByteArray &value, std::ostream *os)
{
    *os << "QByteArray(" << value.toHex(' ').toStdString() << ")";
}
void PrintTo(const QVariant &value, std::ostream *os)
{
    if (value.isNull()) {
        *os << "null";
        return;
    }
    // A JSON document has an array or an object at its top, so the value goes in a list: an int 5
    // prints as int:[5].
    const QJsonDocument doc = QJsonDocument::fromVariant(QVariantList { value });
    *os << value.typeName() << ":" << doc.toJson(QJsonDocument::Compact).toStdString();
}
void PrintTo(const QVariantMap &value, std::ostream *os)
{
    *os << QJsonDocument::fromVariant(value).toJson(QJsonDocument::Compact).toStdString();
}
void PrintTo(const QVariantList &value, std::ostream *os)
{
    *os << QJsonDocument::fromVariant(value).toJson(QJsonDocument::Compact).toStdString();
}
void PrintTo(const QStringList &value, std::ostream *os)
{
    *os << "[" << value.join(", ").toStdString() << "]";
}
QT_END_NAMESPACE

namespace lqtest
{

QByteArray readTestData(const QString &relativePath)
{
    QFile file(QStringLiteral(LQ_TEST_DATA_DIR "/") + relativePath);
    if (!file.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "missing test data " << relativePath.toStdString();
    return file.readAll();
}

QString standinDataDir()
{
    return QStringLiteral(LQ_STANDIN_DATA_DIR);
}

void ClockTest::SetUp()
{
    platform::RunLoop::main().useManualClock();
    // The sink holds this, so TearDown() must remove it before the fixture dies.
    platform::Log::setSink([this](const QString &line) { logLines << line; });
}

void ClockTest::TearDown()
{
    // The shared HTTP client outlives the test: what it still has running ends
    // with the test, on this test's clock, rather than answering in the next one.
    platform::NetworkAccess::abortRunning();
    platform::Log::setSink({});
    platform::RunLoop::main().useSystemClock();
}

void ClockTest::advance(qint64 ms)
{
    platform::RunLoop::main().advance(ms);
}

bool ClockTest::pumpUntil(const std::function<bool()> &pred, int limitMs, int stepMs)
{
    for (int ms = 0; ms < limitMs; ms += stepMs) {
        if (pred())
            return true;
        // A predicate that never holds makes this a full 5 ms of real socket time before the hand
        // clock moves; the defaults allow 500 such rounds.
        waitUntil([] { return false; }, 5);
        advance(stepMs);
    }
    return pred();
}

bool waitUntil(const std::function<bool()> &pred, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!pred()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (platform::RunLoop::main().isManual())
            platform::RunLoop::main().runPending();
        QThread::msleep(1);
    }
    return true;
}

} // namespace lqtest
