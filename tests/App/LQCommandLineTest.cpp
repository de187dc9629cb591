#include "TestSupport.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

// The client started by hand with what a person may type wrong: one line
// says what is wrong, and the client stops at once.
namespace
{

struct ClientExit {
    int exitCode = -1;
    QStringList errorLines;
};

ClientExit runClient(const QStringList &args, bool display)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
        env.remove(name);
    if (display)
        env.insert("QT_QPA_PLATFORM", "offscreen");
    // A desktop session has its runtime folder; without one Qt says so on stderr.
    QTemporaryDir runtime;
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    QProcess client;
    client.setProcessEnvironment(env);
    client.start(LQ_CLIENT_EXE, args);
    if (!client.waitForFinished(30000)) {
        client.kill();
        client.waitForFinished();
        return {};
    }
    const QString err = QString::fromUtf8(client.readAllStandardError()).trimmed();
    return { client.exitStatus() == QProcess::NormalExit ? client.exitCode() : -2,
        err.split('\n', Qt::SkipEmptyParts) };
}

} // namespace

TEST(LQCommandLineTest, AMistakeIsOneLineAndExitStatusTwo)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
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
    const ClientExit run = runClient({ "--data-dir", data.path() }, false);
    EXPECT_GT(run.exitCode, 0) << "it stops by itself with a failure, not killed after the wait";
    ASSERT_EQ(run.errorLines.size(), 1) << run.errorLines.join('\n').toStdString();
    EXPECT_TRUE(run.errorLines.front().contains("no display"));
    EXPECT_TRUE(run.errorLines.front().contains("--tour DIR"));
}
