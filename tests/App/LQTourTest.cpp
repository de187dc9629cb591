#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

// Runs the demo's walk the way `./dev demo` does without a display: the
// stand-in service and the client as their own processes on loopback.
namespace {

class LQTourTest : public ::testing::Test {
protected:
    // Port 0 lets the system choose a free port, so the real number has to come back through the
    // ports file. Its appearance is also the sign that the server is ready to be used. If the JSON
    // has no usable "http" entry, toInt() gives 0 and the last assertion stops the test before a
    // client is started.
    void SetUp() override
    {
        ASSERT_TRUE(work.isValid());
        const QString portsFile = work.filePath("ports.json");
        standin.setProcessChannelMode(QProcess::ForwardedChannels);
        standin.start(LQ_STANDIN_EXE, {"--http-port", "0", "--ports-file", portsFile, "--demo-pushes"});
        ASSERT_TRUE(standin.waitForStarted());
        ASSERT_TRUE(lqtest::waitUntil([&] { return QFile::exists(portsFile); }, 20000));
        QFile file(portsFile);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        httpPort = QJsonDocument::fromJson(file.readAll()).object().value("http").toInt();
        ASSERT_GT(httpPort, 0);
    }
    // GoogleTest calls this even after a fatal failure in SetUp. Waiting after the kill reaps the
    // server before the temporary directory is removed.
    void TearDown() override
    {
        standin.kill();
        standin.waitForFinished();
    }

    // The client's exit code; its output goes to the test's log.
    int tour(const QString &dir, const QStringList &more = {}, const QString &dataDir = "data")
    {
        // The trailing slash matters: the image base is made by appending "comm/" straight to this
        // string.
        const QString base = QStringLiteral("http://127.0.0.1:%1/").arg(httpPort);
        QProcess client;
        client.setProcessChannelMode(QProcess::ForwardedChannels);
        client.start(LQ_CLIENT_EXE, QStringList{"--data-dir", work.filePath(dataDir), "--api-base", base,
                                                "--accounts-base", base, "--download-base", base, "--image-base",
                                                base + "comm/", "--web-base", base, "--tour", dir} + more);
        // Negative results stand apart from the client's own codes: -1 for a run still going after
        // two minutes, -2 for one that crashed, where exitCode() would mean nothing.
        if (!client.waitForFinished(120000)) {
            client.kill();
            return -1;
        }
        return client.exitStatus() == QProcess::NormalExit ? client.exitCode() : -2;
    }

    // A picture someone could look at: the window's size, and more than one colour.
    static void expectNonTrivial(const QString &path)
    {
        const QImage image(path);
        // A fatal assertion leaves only this helper, so the caller's loop still goes on to the
        // next picture.
        ASSERT_FALSE(image.isNull()) << path.toStdString();
        EXPECT_EQ(image.size(), QSize(750, 1334)) << path.toStdString();
        QSet<QRgb> colours;
        // Samples every seventh pixel both ways, at most 191 rows of 108 for a 750 by 1334
        // picture. The count is tested between rows, so a colourful picture ends the scan early,
        // while a blank or nearly flat one is read to the end and fails below 50 colours.
        for (int y = 0; y < image.height() && colours.size() < 50; y += 7) {
            for (int x = 0; x < image.width(); x += 7)
                colours.insert(image.pixel(x, y));
        }
        EXPECT_GE(colours.size(), 50) << path.toStdString();
    }

    // Two-digit prefixes make name order the order of the walk. A directory that was never made
    // gives an empty list, so it shows up as a mismatch.
    static QStringList pictures(const QString &dir)
    {
        return QDir(dir).entryList({"*.png"}, QDir::Files, QDir::Name);
    }

    // Declared before the process so that it is destroyed after it.
    QTemporaryDir work;
    QProcess standin;
    int httpPort = 0;
};

} // namespace

// The three runs share the default data directory and depend on their order: the first leaves the
// signed-in state that the second starts from, and the second ends signed out for the third.
TEST_F(LQTourTest, SignsInByPhoneThenAutomaticallyAndSignsOut)
{
    const QString first = work.filePath("first");
    ASSERT_EQ(tour(first), 0);
    // Exact comparison: a step added, dropped or renamed fails here, and adding one shifts the
    // numbers of all that follow.
    EXPECT_EQ(pictures(first), QStringList({"01-start-page.png", "02-login-screen.png", "03-keyboard.png",
                                            "04-wrong-password.png", "05-phone-sign-in.png", "06-drawer-open.png",
                                            "07-tab-messages.png", "08-tab-zone.png", "09-tab-rooms.png",
                                            "10-rooms-hot.png", "11-rooms-latest.png", "12-rooms-nearby.png",
                                            "13-rooms-followed.png", "14-rooms-enter-live.png",
                                            "15-rooms-back.png", "16-rooms-test-table.png",
                                            "17-rooms-test-segment.png", "18-rooms-test-back.png",
                                            "19-room-entering.png", "20-room-playing.png", "21-room-overlay.png",
                                            "22-follow-guide.png", "23-user-card-self.png",
                                            "24-user-card-viewer.png", "25-share-sheet.png", "26-room-chat.png",
                                            "27-gift-panel.png", "28-gift-banner.png", "29-room-paused.png",
                                            "30-room-ended-viewer.png", "31-room-ended-official.png",
                                            "32-room-left.png", "33-broadcast-requirements.png",
                                            "34-start-sheet.png", "35-code-of-conduct.png",
                                            "36-private-start-sheet.png", "37-broadcast-live.png",
                                            "38-user-card-broadcaster.png", "39-room-ended-broadcaster.png"}));
    for (const QString &name : pictures(first))
        expectNonTrivial(QDir(first).filePath(name));

    const QString second = work.filePath("second");
    ASSERT_EQ(tour(second), 0);
    EXPECT_EQ(pictures(second), QStringList({"01-automatic-sign-in.png", "02-drawer-open.png", "03-tab-messages.png",
                                             "04-tab-zone.png", "05-tab-rooms.png", "06-rooms-hot.png",
                                             "07-rooms-latest.png", "08-rooms-nearby.png", "09-rooms-followed.png",
                                             "10-rooms-enter-live.png", "11-rooms-back.png",
                                             // profile edits
                                             "12-profile-editor.png", "13-date-picker.png", "14-area-picker.png",
                                             "15-name-editor.png", "16-remark-editor.png", "17-profile-done.png",
                                             // end of profile edits
                                             "18-settings.png", "19-identity-verification.png", "20-report.png",
                                             "21-signed-in-elsewhere.png", "22-sign-out.png"}));
    for (const QString &name : pictures(second))
        expectNonTrivial(QDir(second).filePath(name));

    // Signed out by the sign-in elsewhere, without the automatic sign-in: the
    // next start shows the buttons.
    const QString third = work.filePath("third");
    // The exit code is left unchecked, as only the opening picture matters for this run.
    tour(third);
    EXPECT_TRUE(QFile::exists(QDir(third).filePath("01-start-page.png")));
}

TEST_F(LQTourTest, ANewNumberRegistersSetsUpAProfileAndOpensTheAccountScreens)
{
    // The album holds one square picture for the head.
    ASSERT_TRUE(QDir().mkpath(work.filePath("album")));
    QImage head(240, 240, QImage::Format_RGB32);
    head.fill(QColor("#FFCB37"));
    ASSERT_TRUE(head.save(work.filePath("album/head.png")));
    const QString dir = work.filePath("new-account");
    // The extra arguments go after the common ones, and the album path must be filled before the
    // client starts.
    ASSERT_EQ(tour(dir, {"--tour-register", "13800000066", "--album-dir", work.filePath("album")}, "data-new"), 0);
    EXPECT_EQ(pictures(dir), QStringList({"01-start-page.png", "02-register-phone.png", "03-register-password.png",
                                          "04-profile-setup.png", "05-profile-setup-keyboard.png",
                                          "06-new-user-main.png", "07-social-completion.png",
                                          "08-password-recovery.png", "09-password-change.png",
                                          "10-phone-binding-view.png", "11-web-profile-page.png"}));
    // Only the size is checked, without the colour count; an unreadable picture has size 0 by 0
    // and fails as well.
    for (const QString &name : pictures(dir))
        EXPECT_EQ(QImage(QDir(dir).filePath(name)).size(), QSize(750, 1334)) << name.toStdString();
}
