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

QStringList LQStartupReport::withDataDir(QStringList args, const QString &dir)
{
    const qsizetype at = args.indexOf(QStringLiteral("--data-dir"));
    if (at >= 0 && at + 1 < args.size())
        args[at + 1] = dir;
    else
        args << QStringLiteral("--data-dir") << dir;
    return args;
}

namespace
{

// One program's times against the bare window's of the same rounds.
void printAgainstBaseline(const char *label, const std::vector<qint64> &times,
    const std::vector<qint64> &baseline, const char *note)
{
    // Each round runs back to back, under much the same load from the rest
    // of the machine: the median of its ratios shifts less with that load.
    std::vector<qint64> roundPermille;
    for (size_t i = 0; i < times.size(); ++i)
        roundPermille.push_back(times[i] * 1000 / std::max<qint64>(1, baseline[i]));
    std::printf("startup: %-17s %5lld ms, ratio %.2fx, per round %.2fx (%s)\n", label,
        static_cast<long long>(median(times)), ratioOf(median(times), median(baseline)),
        double(median(roundPermille)) / 1000, note);
}

} // namespace

int LQStartupReport::run(
    const QString &clientPath, const QString &baselinePath, const QStringList &clientArgs)
{
    const auto noFrame = [](const char *program) {
        std::fprintf(stderr, "lqclient: no first frame (%s); is there a display?\n", program);
        return 1;
    };
    // Later starts run in one data folder (the one given, or one made here
    // and started in once first, unmeasured); each first start runs in a
    // folder of its own, made fresh.
    QTemporaryDir laterDir;
    QStringList laterArgs = clientArgs;
    if (!clientArgs.contains(QStringLiteral("--data-dir")))
        laterArgs = withDataDir(clientArgs, laterDir.path());
    QSize clientWindow;
    timeToFirstFrame(clientPath, laterArgs, &clientWindow); // also learns the window's size
    if (!clientWindow.isValid())
        return noFrame("client");
    const QStringList sameSize { QStringLiteral("--size"),
        QStringLiteral("%1x%2").arg(clientWindow.width()).arg(clientWindow.height()) };
    std::vector<qint64> baseline;
    std::vector<qint64> later;
    std::vector<qint64> first;
    std::vector<qint64> phoneSized;
    for (int round = 0; round < kRuns; ++round) {
        QTemporaryDir freshDir;
        baseline.push_back(timeToFirstFrame(baselinePath, sameSize));
        later.push_back(timeToFirstFrame(clientPath, laterArgs));
        first.push_back(timeToFirstFrame(clientPath, withDataDir(clientArgs, freshDir.path())));
        phoneSized.push_back(timeToFirstFrame(baselinePath, {}));
        if (std::min({ baseline.back(), later.back(), first.back(), phoneSized.back() }) < 0)
            return noFrame(std::min(later.back(), first.back()) < 0 ? "client" : "bare Qt window");
    }
    std::printf("startup: exec-to-first-frame, median of %d rounds, each round a bare window, "
                "a later start, a first start and a 375x667 bare window\n",
        kRuns);
    std::printf("startup: bare Qt window    %5lld ms (window %dx%d, the client's size)\n",
        static_cast<long long>(median(baseline)), clientWindow.width(), clientWindow.height());
    printAgainstBaseline("lqclient", later, baseline, "later start");
    printAgainstBaseline("first start", first, baseline, "a fresh data folder each round");
    std::printf("startup: bare 375x667      %5lld ms (later start's ratio %.2fx)\n",
        static_cast<long long>(median(phoneSized)), ratioOf(median(later), median(phoneSized)));
    return 0;
}
