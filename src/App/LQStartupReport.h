#pragma once

#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <QStringList>

// lqclient --startup-report: runs the client and a bare Qt window a few times
// each, alternating, and prints the time from starting each process to its
// first frame on screen, with their ratio. Both report the frame on standard
// output ("first-frame WxH", the window's size) and exit. The bare window opens
// at the client's size, since the client fits the screen and a larger first
// frame costs any program more; a 375 x 667 bare window is timed too, for
// reference, and one drawing a title in the kit's face: the soonest a first
// frame with text comes on the machine. Later starts and first starts (each in
// a fresh data folder) are timed in the same rounds and each compared with the
// bare window. A first start is also timed to the start page a person can tap:
// the frame that draws its buttons with a tap reaching them ("start-page WxH",
// see LQStartPageSignal), against a bare window drawing one title in the
// same face (the soonest first frame with text); that line and the first
// start's carry aims. Every program timed is given the same session bus
// (LQReportSessionBus), and each ratio is printed with its difference in ms.
class LQStartupReport
{
public:
    static constexpr int kRuns = 11;
    static constexpr const char *kExitAfterFirstFrameEnv = "LQ_EXIT_AFTER_FIRST_FRAME";
    static constexpr const char *kFirstFrameLine = "first-frame";
    // A first start's start page against the titled window's first frame,
    // and its first frame against the bare window's.
    static constexpr double kStartPageAim = 1.25;
    static constexpr double kFirstStartAim = 1.5;

    // Returns the process's exit code.
    static int run(
        const QString &clientPath, const QString &baselinePath, const QStringList &clientArgs);
    // Milliseconds from starting the program (in that environment) to its
    // first-frame line; -1 when it exits or times out first. The window size
    // the line names goes to windowSize when given.
    static qint64 timeToFirstFrame(const QString &program, const QStringList &args,
        const QProcessEnvironment &environment, QSize *windowSize = nullptr);
    // The same to the client's start-page line.
    static qint64 timeToStartPage(const QString &program, const QStringList &args,
        const QProcessEnvironment &environment, QSize *windowSize = nullptr);
    static QByteArray firstFrameLine(const QSize &windowSize);
    // The client's arguments with the data folder set to dir.
    static QStringList withDataDir(QStringList args, const QString &dir);
};
