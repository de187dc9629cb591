#include "LQStartupReport.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{

constexpr int kTimeoutMs = 20000;

qint64 median(std::vector<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

QSize windowSizeIn(const QByteArray &out, const char *linePrefix)
{
    const qsizetype at = out.indexOf(linePrefix);
    const QByteArray line = out.mid(at + qstrlen(linePrefix)).split('\n').value(0).trimmed();
    const QList<QByteArray> sides = line.split('x');
    return sides.size() == 2 ? QSize(sides[0].toInt(), sides[1].toInt()) : QSize();
}

double ratioOf(qint64 value, qint64 baseline)
{
    return double(value) / double(std::max<qint64>(1, baseline));
}

} // namespace

QByteArray LQStartupReport::firstFrameLine(const QSize &windowSize)
{
    return QByteArray(kFirstFrameLine) + ' ' + QByteArray::number(windowSize.width()) + 'x'
        + QByteArray::number(windowSize.height());
}

qint64 LQStartupReport::timeToFirstFrame(
    const QString &program, const QStringList &args, QSize *windowSize)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kExitAfterFirstFrameEnv), QStringLiteral("1"));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    process.start(program, args);
    qint64 elapsed = -1;
    QByteArray out;
    while (clock.elapsed() < kTimeoutMs && process.state() != QProcess::NotRunning) {
        if (!process.waitForReadyRead(100))
            continue;
        out += process.readAllStandardOutput();
        if (out.contains(kFirstFrameLine) && out.indexOf('\n', out.indexOf(kFirstFrameLine)) >= 0) {
            elapsed = clock.elapsed();
            if (windowSize)
                *windowSize = windowSizeIn(out, kFirstFrameLine);
            break;
        }
    }
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished();
    }
    return elapsed;
}

int LQStartupReport::run(
    const QString &clientPath, const QString &baselinePath, const QStringList &clientArgs)
{
    const auto noFrame = [](const char *program) {
        std::fprintf(stderr, "lqclient: no first frame (%s); is there a display?\n", program);
        return 1;
    };
    // The first start in a data folder decodes the splash and keeps a copy
    // for later ones: it is timed once on its own, and the runs compared are
    // later starts.
    QTemporaryDir dataDir;
    QStringList args = clientArgs;
    qint64 firstStart = -1;
    QSize clientWindow;
    if (!args.contains(QStringLiteral("--data-dir"))) {
        args << QStringLiteral("--data-dir") << dataDir.path();
        firstStart = timeToFirstFrame(clientPath, args, &clientWindow);
    } else {
        timeToFirstFrame(clientPath, args, &clientWindow); // to learn the window's size
    }
    if (!clientWindow.isValid())
        return noFrame("client");
    const QStringList sameSize { QStringLiteral("--size"),
        QStringLiteral("%1x%2").arg(clientWindow.width()).arg(clientWindow.height()) };
    std::vector<qint64> client;
    std::vector<qint64> baseline;
    std::vector<qint64> phoneSized;
    for (int run = 0; run < kRuns; ++run) {
        baseline.push_back(timeToFirstFrame(baselinePath, sameSize));
        client.push_back(timeToFirstFrame(clientPath, args));
        phoneSized.push_back(timeToFirstFrame(baselinePath, {}));
        if (baseline.back() < 0 || client.back() < 0 || phoneSized.back() < 0)
            return noFrame(client.back() < 0 ? "client" : "bare Qt window");
    }
    const qint64 clientMs = median(client);
    const qint64 baselineMs = median(baseline);
    // Each pair runs back to back, under much the same load from the rest of
    // the machine: the median of their ratios shifts less with that load.
    std::vector<qint64> pairPermille;
    for (size_t i = 0; i < client.size(); ++i)
        pairPermille.push_back(client[i] * 1000 / std::max<qint64>(1, baseline[i]));
    std::printf("startup: exec-to-first-frame, median of %d runs each, alternating\n", kRuns);
    std::printf("startup: lqclient          %5lld ms (window %dx%d)\n",
        static_cast<long long>(clientMs), clientWindow.width(), clientWindow.height());
    std::printf(
        "startup: bare Qt window    %5lld ms (same size)\n", static_cast<long long>(baselineMs));
    std::printf("startup: ratio             %5.2fx\n", ratioOf(clientMs, baselineMs));
    std::printf(
        "startup: ratio per pair    %5.2fx (median)\n", double(median(pairPermille)) / 1000);
    std::printf("startup: bare 375x667      %5lld ms (ratio %.2fx)\n",
        static_cast<long long>(median(phoneSized)), ratioOf(clientMs, median(phoneSized)));
    if (firstStart >= 0)
        std::printf("startup: first start       %5lld ms (one run, the splash decoded and kept)\n",
            static_cast<long long>(firstStart));
    return 0;
}
