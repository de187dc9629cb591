#include "LQStartupReport.h"

#include "Font.h"
#include "LQReportSessionBus.h"
#include "LQSessionBusCheck.h"
#include "LQStartPageSignal.h"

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

namespace
{

// Milliseconds from starting the program to the line its environment asks
// for; -1 when it exits or times out first.
qint64 timeToLine(const QString &program, const QStringList &args, QProcessEnvironment environment,
    const char *env, const char *linePrefix, QSize *windowSize)
{
    QProcess process;
    environment.insert(QString::fromLatin1(env), QStringLiteral("1"));
    process.setProcessEnvironment(environment);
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
        if (out.contains(linePrefix) && out.indexOf('\n', out.indexOf(linePrefix)) >= 0) {
            elapsed = clock.elapsed();
            if (windowSize)
                *windowSize = windowSizeIn(out, linePrefix);
            break;
        }
    }
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished();
    }
    return elapsed;
}

} // namespace

qint64 LQStartupReport::timeToFirstFrame(const QString &program, const QStringList &args,
    const QProcessEnvironment &environment, QSize *windowSize)
{
    return timeToLine(
        program, args, environment, kExitAfterFirstFrameEnv, kFirstFrameLine, windowSize);
}

qint64 LQStartupReport::timeToStartPage(const QString &program, const QStringList &args,
    const QProcessEnvironment &environment, QSize *windowSize)
{
    return timeToLine(
        program, args, environment, LQStartPageSignal::kEnv, LQStartPageSignal::kLine, windowSize);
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

// Each round runs back to back, under much the same load from the rest of
// the machine: the median of its ratios shifts less with that load.
std::vector<qint64> roundPermille(
    const std::vector<qint64> &times, const std::vector<qint64> &baseline)
{
    std::vector<qint64> permille;
    for (size_t i = 0; i < times.size(); ++i)
        permille.push_back(times[i] * 1000 / std::max<qint64>(1, baseline[i]));
    return permille;
}

// What each round's program took beyond its baseline, in ms: a cost added
// to both sides pulls a ratio toward 1 and leaves this as it was.
std::vector<qint64> roundDifference(
    const std::vector<qint64> &times, const std::vector<qint64> &baseline)
{
    std::vector<qint64> difference;
    for (size_t i = 0; i < times.size(); ++i)
        difference.push_back(times[i] - baseline[i]);
    return difference;
}

// One program's times against the bare window's of the same rounds.
void printAgainstBaseline(const char *label, const std::vector<qint64> &times,
    const std::vector<qint64> &baseline, const char *note)
{
    std::printf("startup: %-17s %5lld ms, ratio %.2fx (%+lld ms), per round %.2fx (%+lld ms) "
                "(%s)\n",
        label, static_cast<long long>(median(times)), ratioOf(median(times), median(baseline)),
        static_cast<long long>(median(times) - median(baseline)),
        double(median(roundPermille(times, baseline))) / 1000,
        static_cast<long long>(median(roundDifference(times, baseline))), note);
}

// The line the start-up is judged by: the median of the rounds' ratios
// against the aim, with their spread and how many rounds kept to it.
void printAgainstAim(const char *label, const std::vector<qint64> &times, const char *baselineLabel,
    const std::vector<qint64> &baseline, double aim)
{
    std::vector<qint64> permille = roundPermille(times, baseline);
    std::sort(permille.begin(), permille.end());
    const double ratio = double(median(permille)) / 1000;
    const auto within = std::count_if(permille.begin(), permille.end(),
        [aim](qint64 value) { return double(value) / 1000 <= aim; });
    std::vector<qint64> difference = roundDifference(times, baseline);
    std::sort(difference.begin(), difference.end());
    std::printf("startup: %s / %s: %.2fx (aim <= %.2f) %s, %+lld ms; "
                "%lld ms against %lld ms, rounds %.2f-%.2fx (%+lld to %+lld ms), %lld of %zu "
                "within\n",
        label, baselineLabel, ratio, aim, ratio <= aim ? "met" : "MISSED",
        static_cast<long long>(median(difference)), static_cast<long long>(median(times)),
        static_cast<long long>(median(baseline)), double(permille.front()) / 1000,
        double(permille.back()) / 1000, static_cast<long long>(difference.front()),
        static_cast<long long>(difference.back()), static_cast<long long>(within), permille.size());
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
    // This process stays connected to the display (its QApplication) while
    // it times the others: a display server whose last client goes resets,
    // Xvfb running its keymap compiler then, in the next program's time.
    // Every program timed connects to the same session bus, if any.
    const LQReportSessionBus bus(LQSessionBusCheck::current());
    const QProcessEnvironment environment = bus.apply(QProcessEnvironment::systemEnvironment());
    QSize clientWindow;
    // Run on to the start page, whose drawing lets the splash's copy for
    // later starts be kept; it also learns the window's size.
    timeToStartPage(clientPath, laterArgs, environment, &clientWindow);
    if (!clientWindow.isValid())
        return noFrame("client");
    const QStringList sameSize { QStringLiteral("--size"),
        QStringLiteral("%1x%2").arg(clientWindow.width()).arg(clientWindow.height()) };
    std::vector<qint64> baseline;
    std::vector<qint64> later;
    std::vector<qint64> first;
    std::vector<qint64> startPage;
    std::vector<qint64> phoneSized;
    std::vector<qint64> titled;
    // The bare window drawing the start page's login title in the kit's
    // face: the soonest a first frame with text comes on this machine.
    const QStringList titledArgs = sameSize
        + QStringList { QStringLiteral("--text"), QStringLiteral("登录"),
              QStringLiteral("--family"), ui::Font::system(17).family() };
    for (int round = 0; round < kRuns; ++round) {
        QTemporaryDir freshDir;
        QTemporaryDir freshPageDir;
        baseline.push_back(timeToFirstFrame(baselinePath, sameSize, environment));
        later.push_back(timeToFirstFrame(clientPath, laterArgs, environment));
        first.push_back(
            timeToFirstFrame(clientPath, withDataDir(clientArgs, freshDir.path()), environment));
        startPage.push_back(
            timeToStartPage(clientPath, withDataDir(clientArgs, freshPageDir.path()), environment));
        phoneSized.push_back(timeToFirstFrame(baselinePath, {}, environment));
        titled.push_back(timeToFirstFrame(baselinePath, titledArgs, environment));
        if (std::min({ later.back(), first.back(), startPage.back() }) < 0)
            return noFrame("client");
        if (std::min({ baseline.back(), phoneSized.back(), titled.back() }) < 0)
            return noFrame("bare Qt window");
    }
    std::printf("startup: exec-to-first-frame, median of %d rounds, each round a bare window, "
                "a later start, a first start, a first start to its start page, a 375x667 "
                "bare window and a bare window drawing one title\n",
        kRuns);
    std::printf("startup: every program with %s\n", qPrintable(bus.description()));
    std::printf("startup: bare Qt window    %5lld ms (window %dx%d, the client's size)\n",
        static_cast<long long>(median(baseline)), clientWindow.width(), clientWindow.height());
    printAgainstBaseline("lqclient", later, baseline, "later start");
    printAgainstBaseline("first start", first, baseline, "a fresh data folder each round");
    std::printf("startup: bare 375x667      %5lld ms (later start's ratio %.2fx)\n",
        static_cast<long long>(median(phoneSized)), ratioOf(median(later), median(phoneSized)));
    printAgainstBaseline("titled window", titled, baseline,
        "a bare window drawing one title: the soonest first frame with text");
    printAgainstBaseline("start page", startPage, baseline, "a first start to its buttons");
    printAgainstAim("first start", first, "bare window's first frame", baseline, kFirstStartAim);
    printAgainstAim("first start to the start page with its buttons drawn", startPage,
        "titled window's first frame", titled, kStartPageAim);
    return 0;
}
