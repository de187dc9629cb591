#include "RealTime.h"
#include "TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>

// Runs the demo's walk the way `./dev demo` does without a display: the
// stand-in service and the client as their own processes on loopback.
namespace
{

// A backstop only: a step that waits in vain fails the tour by its own limit.
constexpr int kTourLimitMs = 180000;

class LQTourTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(work.isValid());
        const QString portsFile = work.filePath("ports.json");
        standin.setProcessChannelMode(QProcess::ForwardedChannels);
        // The room's audience as in the demo, only brisker: a moment that a line of
        // the room can spoil shows it within a run, not once in a few loaded ones.
        // The pay apps return to the automatic launch's client ("data").
        standin.start(LQ_STANDIN_EXE,
            { "--http-port", "0", "--ports-file", portsFile, "--demo-pushes", "--audience",
                "--control-key", controlKey, "--audience-every", "700", "--state-dir",
                work.filePath("standin-state"), "--url-opener",
                QStringLiteral("\"%1\" --data-dir \"%2\" --open-url")
                    .arg(LQ_CLIENT_EXE, work.filePath("data")) });
        ASSERT_TRUE(standin.waitForStarted());
        ASSERT_TRUE(lqtest::waitUntil([&] { return QFile::exists(portsFile); }, 20000));
        QFile file(portsFile);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        httpPort = QJsonDocument::fromJson(file.readAll()).object().value("http").toInt();
        ASSERT_GT(httpPort, 0);
    }
    void TearDown() override
    {
        standin.kill();
        standin.waitForFinished();
    }

    // The client's exit code; its output goes to the test's log.
    int tour(const QString &dir, const QStringList &more = {}, const QString &dataDir = "data")
    {
        const QString base = QStringLiteral("http://127.0.0.1:%1/").arg(httpPort);
        QProcess client;
        client.setProcessChannelMode(QProcess::ForwardedChannels);
        client.start(LQ_CLIENT_EXE,
            QStringList { "--data-dir", work.filePath(dataDir), "--api-base", base,
                "--accounts-base", base, "--download-base", base, "--image-base", base + "comm/",
                "--web-base", base, "--standin-key", controlKey, "--tour", dir }
                + more);
        // About ninety steps, each drawn and written to a picture: a busy
        // machine takes up to two minutes for them in the plain build, and the
        // sanitizer build several times longer.
        if (!client.waitForFinished(platform::realTimeLimitMs(kTourLimitMs))) {
            client.kill();
            return -1;
        }
        return client.exitStatus() == QProcess::NormalExit ? client.exitCode() : -2;
    }

    // A picture someone could look at: the window's size, and more than one colour.
    static void expectNonTrivial(const QString &path)
    {
        const QImage image(path);
        ASSERT_FALSE(image.isNull()) << path.toStdString();
        EXPECT_EQ(image.size(), QSize(750, 1334)) << path.toStdString();
        QSet<QRgb> colours;
        for (int y = 0; y < image.height() && colours.size() < 50; y += 7) {
            for (int x = 0; x < image.width(); x += 7)
                colours.insert(image.pixel(x, y));
        }
        EXPECT_GE(colours.size(), 50) << path.toStdString();
    }

    // A few photos for the chat's photo panel, album picker and preview, an hour apart.
    static void makeAlbum(const QString &folder)
    {
        ASSERT_TRUE(QDir().mkpath(folder));
        const QSize sizes[] = { { 1200, 900 }, { 900, 1200 }, { 1000, 1000 }, { 1280, 720 } };
        const QColor tones[] = { "#3D7BD9", "#E0603A", "#4CAF7A", "#9B59B6" };
        for (int i = 0; i < 4; ++i) {
            QImage photo(sizes[i], QImage::Format_RGB32);
            QPainter painter(&photo);
            QLinearGradient sky(0, 0, 0, photo.height());
            sky.setColorAt(0, tones[i].lighter(160));
            sky.setColorAt(1, tones[i]);
            painter.fillRect(photo.rect(), sky);
            painter.setBrush(QColor("#FFD54F"));
            painter.setPen(Qt::NoPen);
            painter.drawEllipse(QPointF(photo.width() * 0.7, photo.height() * 0.3),
                photo.width() / 10.0, photo.width() / 10.0);
            painter.setBrush(tones[i].darker(170));
            painter.drawPolygon(QPolygonF(
                { QPointF(0, photo.height()), QPointF(photo.width() * 0.4, photo.height() * 0.5),
                    QPointF(photo.width(), photo.height()) }));
            painter.end();
            const QString path = QDir(folder).filePath(QStringLiteral("photo-%1.jpg").arg(i + 1));
            ASSERT_TRUE(photo.save(path));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            file.setFileTime(QDateTime::currentDateTime().addSecs(3600 * (i - 10)),
                QFileDevice::FileModificationTime);
        }
    }

    static QStringList pictures(const QString &dir)
    {
        return QDir(dir).entryList({ "*.png" }, QDir::Files, QDir::Name);
    }

    // The steps' names in the order they ran. The pictures are numbered from 01
    // without a gap; the names alone are compared, so a step added in one place
    // does not renumber every list.
    static QStringList steps(const QString &dir)
    {
        QStringList names;
        for (const QString &file : pictures(dir)) {
            const qsizetype dash = file.indexOf('-');
            EXPECT_EQ(
                file.left(dash), QStringLiteral("%1").arg(names.size() + 1, 2, 10, QChar('0')))
                << file.toStdString();
            names << file.mid(dash + 1).chopped(4);
        }
        return names;
    }

    // A first launch that signs in by phone, shows the main interface and
    // walks one part of the way: its steps, and pictures worth a look.
    void walkPart(const QString &part, const QStringList &partSteps, const QStringList &more = {})
    {
        const QStringList phoneSignIn { "start-page", "login-screen", "keyboard", "wrong-password",
            "phone-sign-in", "drawer-open", "tab-messages", "tab-zone", "tab-rooms" };
        const QString dir = work.filePath(part);
        ASSERT_EQ(tour(dir, QStringList { "--tour-part", part } + more), 0);
        EXPECT_EQ(steps(dir), phoneSignIn + partSteps);
        for (const QString &name : pictures(dir))
            expectNonTrivial(QDir(dir).filePath(name));
    }

    QTemporaryDir work;
    QProcess standin;
    int httpPort = 0;
    // The levers the tour pulls on the stand-in answer this run's key only.
    const QString controlKey = QUuid::createUuid().toString(QUuid::Id128);
};

} // namespace

TEST_F(LQTourTest, SignsInByPhoneAndWalksTheMessagesFriendsAndServiceChat)
{
    makeAlbum(work.filePath("album"));
    walkPart("messages",
        { "messages-fresh-sign-in", "messages-list", "messages-row-delete", "gift-messages",
            // official messages and recommended anchors
            "official-messages", "notifications", "recommend-cards", "recommend-grid",
            "messages-local-search", "messages-groups", "messages-back",
            // the friends page
            "friends-page", "friend-group-chooser", "friend-applications", "blacklist",
            "friends-back",
            // finding people
            "add-friend", "friend-request", "contacts", "contacts-multi-select", "online-search",
            "online-search-empty", "find-friends-back",
            // the service chat
            "chat-service", "chat-text", "chat-emotion-panel", "emotion-panel-faces", "chat-draft",
            // the service chat: a photo and a voice message
            "chat-photo-panel", "chat-album-picker", "chat-photo-preview", "chat-picture",
            "chat-voice", "chat-back",
            // red packets in a friend's chat
            "redpacket-chat", "redpacket-send-password", "redpacket-send-normal",
            "redpacket-bubbles", "redpacket-open-0.4s", "redpacket-open-0.9s",
            "redpacket-password-tip", "redpacket-open-1.2s", "redpacket-expired",
            "redpacket-detail", "redpacket-back",
            // the mission hall
            "missions", "missions-not-done", "missions-scrolled", "missions-claimed",
            "missions-balance", "missions-back" },
        { "--album-dir", work.filePath("album") });
}

// The memory bench's first sign-in: the phone sign-in alone, then, asked by a
// measuring process, the client stays in its window and says once it has
// settled on the main interface; without the ask it ends after the walk.
TEST_F(LQTourTest, ThePhoneSignInPartStaysForAMeasuringProcessUntilSettled)
{
    const QStringList signInSteps { "start-page", "login-screen", "keyboard", "wrong-password",
        "phone-sign-in" };
    const QString walked = work.filePath("phone-sign-in");
    ASSERT_EQ(tour(walked, { "--tour-part", "phone-sign-in" }, "fresh-1"), 0);
    EXPECT_EQ(steps(walked), signInSteps);

    const QString base = QStringLiteral("http://127.0.0.1:%1/").arg(httpPort);
    QProcess client;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LQ_REPORT_SETTLED"), QStringLiteral("1"));
    client.setProcessEnvironment(env);
    client.start(LQ_CLIENT_EXE,
        { "--data-dir", work.filePath("fresh-2"), "--api-base", base, "--accounts-base", base,
            "--download-base", base, "--image-base", base + "comm/", "--web-base", base, "--tour",
            work.filePath("measured"), "--tour-part", "phone-sign-in" });
    QByteArray out;
    const bool settled = lqtest::waitUntil(
        [&] {
            client.waitForReadyRead(50);
            out += client.readAllStandardOutput();
            return out.contains("\nsettled ") || client.state() == QProcess::NotRunning;
        },
        platform::realTimeLimitMs(kTourLimitMs));
    const bool running = client.state() == QProcess::Running;
    client.kill();
    client.waitForFinished();
    ASSERT_TRUE(settled) << out.toStdString();
    EXPECT_TRUE(running) << out.toStdString();
    EXPECT_TRUE(out.contains("phone-sign-in")) << out.toStdString();
    EXPECT_EQ(steps(work.filePath("measured")), signInSteps);
}

TEST_F(LQTourTest, SignsInByPhoneAndWalksTheRoomsALiveRoomAndItsEffects)
{
    walkPart("rooms",
        { "rooms-hot", "rooms-latest", "rooms-nearby", "rooms-followed", "rooms-enter-live",
            "rooms-back", "boards-charm", "boards-tab-bounce-0.25s", "boards-rich",
            "boards-rich-total-more", "boards-podium-pulled", "boards-empty", "boards-family",
            "drawer-over-boards", // the drawer opened beside the boards
            "boards-back", "family-board", "family-board-last-week", "family-board-pulled",
            "family-detail", "family-detail-no-board", "family-back", "rooms-test-table",
            "rooms-test-segment", "rooms-test-back", "room-entering", "room-playing",
            "room-landscape-stream", "guardian-popup-room", "guardian-popup-room-back",
            "room-overlay", "follow-guide", "user-card-self", "user-card-viewer",
            "room-card-report", "room-card-private-chat", "room-card-anchor", "room-share-sheet",
            "room-share-done", "room-chat", "gift-panel", "gift-banner",
            // on the hand clock
            "room-chat-bullet-field", "room-chat-crossfade-0.1s", "gift-panel-names",
            "gift-panel-page-3", "gift-combo-1.2s", "gift-shortage-alert", "gift-banner-x1-0.35s",
            "gift-banner-x12345", "room-coin-gift", "room-broadcast-bar", "room-global-gift",
            "gift-global-banner-3.0s", "show-lobster-1.5s", "show-roast-pig-2.0s",
            "show-high-heel-1.0s", "show-ring-2.0s", "show-cupid-6.5s", "show-wine-3.4s",
            "show-wine-11.0s", "likes-3.0s", "bullets-4.0s", "vehicle-1.5s", "snow-5.0s", "garage",
            "garage-back", "activity-corner", "activity-ring-full", "activity-bag-0.3s",
            "activity-bag-1.0s", "activity-bag-won-0.35s", "activity-bag-won", "activity-grabbers",
            "activity-bag-late", "activity-web", "activity-web-back", "room-family-column",
            "room-family-list", "family-anchor-room",
            "family-anchor-back", // a switch to a live family anchor and back
            "room-family-back", "room-after-service-restart", "room-paused", "room-ended-viewer",
            "viewer-end-count", "room-ended-official", "room-left", "drawer-after-spend" });
}

TEST_F(LQTourTest, SignsInByPhoneAndBroadcastsALive)
{
    walkPart("broadcast",
        { "broadcast-requirements", "start-sheet", "broadcast-start-sheet-clear",
            "broadcast-introduction-typed", "code-of-conduct", "private-start-sheet",
            "broadcast-live", "latest-leaves-own-broadcast-out", "broadcast-own-header",
            "room-camera-menu", "camera-menu-torch", "user-card-broadcaster",
            "room-ended-broadcaster", "broadcast-ended-summary", "proceeds-after-gifts" });
}

TEST_F(LQTourTest, SignsInAutomaticallyThenIsSignedOutElsewhere)
{
    ASSERT_NO_FATAL_FAILURE(walkPart("sign-in", {}));

    const QString second = work.filePath("second");
    ASSERT_EQ(tour(second), 0);
    EXPECT_EQ(steps(second),
        QStringList({ "automatic-sign-in", "drawer-open", "tab-messages", "tab-zone", "tab-rooms",
            "rooms-hot", "rooms-latest", "rooms-nearby", "rooms-followed", "rooms-enter-live",
            "rooms-back", "zone-own", "zone-own-pulled", "zone-own-scrolled", "zone-level-board",
            "zone-level-near", "zone-fans", "zone-guard-list", "zone-gift-box", "zone-other",
            "zone-other-more", "zone-photo-browser", "zone-photos-pager", "zone-gift-box-empty",
            "board-onlooker", "board-onlooker-near", "board-online", "board-rich",
            "board-explanation", "board-charm", "board-charm-yesterday", "board-followed-rooms",
            "board-guard", "board-guard-empty", "guardian-popup", "guardian-popup-empty",
            "zone-back", "profile-editor", "date-picker", "area-picker", "name-editor",
            "remark-editor", "profile-done", "settings", "alert-opaque", "settings-review",
            "identity-verification", "identity-success", "report", "report-six-pictures", "wallet",
            "recharge", "recharge-pay-way", "recharge-store-sheet", "recharge-paid",
            "recharge-alipay-paid", "recharge-waiting", "recharge-failed", "exchange",
            "exchange-short", "proceeds", "proceeds-withdraw", "wallet-back",
            "elsewhere-by-second-sign-in", "sign-out", "login-remembered-number" }));
    for (const QString &name : pictures(second))
        expectNonTrivial(QDir(second).filePath(name));

    // Signed out by the sign-in elsewhere, without the automatic sign-in: the
    // next start shows the buttons.
    const QString third = work.filePath("third");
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
    ASSERT_EQ(tour(dir, { "--tour-register", "13800000066", "--album-dir", work.filePath("album") },
                  "data-new"),
        0);
    EXPECT_EQ(steps(dir),
        QStringList({ "start-page", "register-phone", "register-password", "profile-setup",
            "profile-setup-keyboard", "new-user-main", "social-completion", "password-recovery",
            "password-change", "phone-binding-view", "web-profile-page",
            "friend-request-accepted-chat" }));
    for (const QString &name : pictures(dir))
        EXPECT_EQ(QImage(QDir(dir).filePath(name)).size(), QSize(750, 1334)) << name.toStdString();
}
