#include "TestSupport.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

// The client as a person starts it, to its first frame: the dynamic loader's
// trace lists every library it opened on the way.
TEST(LQStartupTest, TheFirstFrameComesWithoutTheMediaLibraries)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("LQ_EXIT_AFTER_FIRST_FRAME", "1");
    env.insert("LD_DEBUG", "files");
    QProcess client;
    client.setProcessEnvironment(env);
    client.start(LQ_CLIENT_EXE, { "--data-dir", work.path() });
    if (!client.waitForFinished(60000))
        client.kill();
    const QByteArray out = client.readAllStandardOutput();
    const QByteArray trace = client.readAllStandardError();
    ASSERT_TRUE(out.contains("first-frame")) << out.toStdString();
    ASSERT_TRUE(trace.contains("libQt6Gui")) << "no loader trace";
    for (const char *media : { "libavutil", "libavcodec", "libavformat", "libavdevice",
             "libswscale", "libswresample", "libx264" })
        EXPECT_FALSE(trace.contains(media)) << media << " opened before the first frame";
}
