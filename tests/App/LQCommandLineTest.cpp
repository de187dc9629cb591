/*
 * Starts the built client as a child process with mistaken options or without a display, and
 * checks how it gives up. runClient prepares the environment, waits for the end and packs exit
 * status and error lines into a ClientExit, which both tests compare with a table of cases. A
 * mistaken option must end in status 2 and a missing display in status 1, with a single line on
 * stderr that also names a way on.
 */
#include "TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

// The client started by hand with what a person may type wrong: one line
// says what is wrong, and the client stops at once.
namespace
{

// The default -1 stands for a client that did not finish by itself, and runClient uses -2 for a
// crash, so neither can pass for the expected 1 or 2.
struct ClientExit {
    int exitCode = -1;
    QStringList errorLines;
};

// display: run off screen; xDisplay: an X display named, no platform chosen.
ClientExit runClient(const QStringList &args, bool display, const QString &xDisplay = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child inherits the environment of whoever runs the tests. Without this, a desktop's own
    // display would let the client start in the cases that need none.
    for (const char *name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
        env.remove(name);
    if (display)
        env.insert("QT_QPA_PLATFORM", "offscreen");
    if (!xDisplay.isEmpty())
        env.insert("DISPLAY", xDisplay);
    // A desktop session has its runtime folder; without one Qt says so on stderr.
    QTemporaryDir runtime;
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    QProcess client;
    client.setProcessEnvironment(env);
    client.start(LQ_CLIENT_EXE, args);
    // After 30 seconds the client is killed, and the second wait collects the ended process before
    // the QProcess goes. A client that could not be started ends here as well, with -1.
    if (!client.waitForFinished(30000)) {
        client.kill();
        client.waitForFinished();
        return {};
    }
    const QString err = QString::fromUtf8(client.readAllStandardError()).trimmed();
    return { client.exitStatus() == QProcess::NormalExit ? client.exitCode() : -2,
        err.split('\n', Qt::SkipEmptyParts) };
}

// An X display number no server holds on this machine.
QString absentXDisplay()
{
    // A display counts as absent when it has neither a lock file nor a socket. If just
    // /tmp/.X90-lock exists, the answer is ":91". With 90 to 999 all taken the result is empty,
    // which the caller must check, since runClient reads an empty name as no display.
    for (int n = 90; n < 1000; ++n) {
        if (!QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n))
            && !QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
            return QStringLiteral(":%1").arg(n);
    }
    return {};
}

} // namespace

TEST(LQCommandLineTest, AMistakeIsOneLineAndExitStatusTwo)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    // Each fragment must appear in the error line. Port 99999, for instance, is above 65535, so
    // the message has to give the range.
    const struct {
        QStringList args;
        const char *says;
    } cases[] = {
        { { "--nosuch" }, "unknown option --nosuch" },
        { { "--api-base", "notaurl" }, R"(--api-base "notaurl" is not a server address)" },
        { { "--accounts-base=http://127.0.0.1:99999/" }, "from 1 to 65535" },
        { { "--web-base", "ftp://127.0.0.1/" }, "http:// or https://" },
        { { "--image-base", "http:///comm/" }, "no host" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        // Runs off screen, so a missing display cannot be what stops the client. The temporary
        // data folder goes in front of the case's own arguments.
        const ClientExit run = runClient(QStringList { "--data-dir", data.path() } + c.args, true);
        EXPECT_EQ(run.exitCode, 2);
        ASSERT_EQ(run.errorLines.size(), 1) << run.errorLines.join('\n').toStdString();
        EXPECT_TRUE(run.errorLines.front().contains(c.says))
            << run.errorLines.front().toStdString();
        EXPECT_TRUE(run.errorLines.front().contains("see --help"));
    }
}

TEST(LQCommandLineTest, WithoutADisplayOnlyTheTourRuns)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    const QString absent = absentXDisplay();
    ASSERT_FALSE(absent.isEmpty());
    // The empty name leaves DISPLAY unset; the other names a server that is not there. The two
    // must be told apart in the message.
    const struct {
        QString xDisplay;
        QString says;
    } cases[] = {
        { {}, "no display" },
        { absent, "cannot open display " + absent },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.xDisplay.toStdString());
        const ClientExit run = runClient({ "--data-dir", data.path() }, false, c.xDisplay);
        EXPECT_EQ(run.exitCode, 1) << "it stops by itself with a failure, not killed or aborted";
        ASSERT_EQ(run.errorLines.size(), 1) << run.errorLines.join('\n').toStdString();
        EXPECT_TRUE(run.errorLines.front().contains(c.says))
            << run.errorLines.front().toStdString();
        EXPECT_TRUE(run.errorLines.front().contains("--tour DIR"));
    }
}
