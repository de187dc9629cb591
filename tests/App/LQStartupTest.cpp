#include "TestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

constexpr int kStartupWaitMs = 60000;

// The client as a person starts it, off screen, exiting after its first frame.
QProcessEnvironment startupEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("LQ_EXIT_AFTER_FIRST_FRAME", "1");
    return env;
}

// Hands the font reader an empty configuration through the pipe's writing end.
void writeEmptyFontConfig(int writer)
{
    const QByteArray config = "<?xml version=\"1.0\"?><fontconfig></fontconfig>\n";
    EXPECT_EQ(::write(writer, config.constData(), size_t(config.size())), config.size());
    ::close(writer);
}

} // namespace

// The dynamic loader's trace lists every library opened on the way.
TEST(LQStartupTest, TheFirstFrameComesWithoutTheMediaLibraries)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    QProcessEnvironment env = startupEnvironment();
    env.insert("LD_DEBUG", "files");
    QProcess client;
    client.setProcessEnvironment(env);
    client.start(LQ_CLIENT_EXE, { "--data-dir", work.path() });
    if (!client.waitForFinished(kStartupWaitMs))
        client.kill();
    const QByteArray out = client.readAllStandardOutput();
    const QByteArray trace = client.readAllStandardError();
    ASSERT_TRUE(out.contains("first-frame")) << out.toStdString();
    ASSERT_TRUE(trace.contains("libQt6Gui")) << "no loader trace";
    for (const char *media : { "libavutil", "libavcodec", "libavformat", "libavdevice",
             "libswscale", "libswresample", "libx264" })
        EXPECT_FALSE(trace.contains(media)) << media << " opened before the first frame";
}

// The font configuration is read beside the start, not before its first
// frame: a pipe here that nothing is written to until that frame is up.
TEST(LQStartupTest, TheFirstFrameDoesNotWaitForTheFonts)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QByteArray pipe = QFile::encodeName(work.filePath("fonts.conf"));
    ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);
    QProcessEnvironment env = startupEnvironment();
    env.insert("FONTCONFIG_FILE", QString::fromLocal8Bit(pipe));
    QProcess client;
    client.setProcessEnvironment(env);
    client.start(LQ_CLIENT_EXE, { "--data-dir", work.filePath("data") });
    QElapsedTimer clock;
    clock.start();
    QByteArray out;
    bool readerWaited = false;
    while (client.state() != QProcess::NotRunning && clock.elapsed() < kStartupWaitMs) {
        client.waitForReadyRead(10);
        out += client.readAllStandardOutput();
        if (!out.contains("first-frame"))
            continue;
        // Opening the writing end without waiting succeeds only while a reader waits.
        const int writer = ::open(pipe.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0) {
            readerWaited = true;
            writeEmptyFontConfig(writer);
        }
    }
    if (client.state() != QProcess::NotRunning)
        client.kill();
    EXPECT_TRUE(out.contains("first-frame")) << out.toStdString();
    EXPECT_TRUE(readerWaited);
}
