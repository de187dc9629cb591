// A camera source's thread ends with the application, even when its owner
// outlives it: the test picture is drawn with the application's painter and
// fonts, and drawing after they are gone crashes as the program ends.
#include <gtest/gtest.h>

#include <QProcess>

TEST(VideoSource, ATestPictureUnderWayEndsWithTheApplication)
{
    QProcess program;
    program.start(QStringLiteral(LQ_PREVIEW_AT_EXIT),
        { QStringLiteral("-platform"), QStringLiteral("offscreen") });
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    EXPECT_EQ(program.readAllStandardOutput().trimmed(), QByteArray("stopped"));
}
