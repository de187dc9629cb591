#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <ostream>

// GoogleTest prints Qt values readably in failure messages.
QT_BEGIN_NAMESPACE
void PrintTo(const QString &value, std::ostream *os);
void PrintTo(const QByteArray &value, std::ostream *os);
void PrintTo(const QVariant &value, std::ostream *os);
void PrintTo(const QVariantMap &value, std::ostream *os);
void PrintTo(const QVariantList &value, std::ostream *os);
void PrintTo(const QStringList &value, std::ostream *os);
QT_END_NAMESPACE

namespace lqtest
{

// The data folder of this test run (a fresh temporary folder).
QString dataDir();
// A small file of cases under tests/data.
QByteArray readTestData(const QString &relativePath);
// The stand-in service's seed folder (tools/standin/data).
QString standinDataDir();

// Switches the main run loop to the hand-driven clock for one test and back
// to a clean state afterwards; captures log lines.
class ClockTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    void advance(qint64 ms);
    // Real sockets and the hand clock together: both move, a step at a time,
    // until pred holds or limitMs of the hand clock have passed.
    bool pumpUntil(const std::function<bool()> &pred, int limitMs = 5000, int stepMs = 10);
    QStringList logLines;
};

// Spins the Qt event loop until pred() holds or timeoutMs passes (for real I/O).
bool waitUntil(const std::function<bool()> &pred, int timeoutMs = 5000);

} // namespace lqtest
