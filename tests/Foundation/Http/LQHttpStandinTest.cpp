// The facade against the stand-in service on loopback.
#include "LQCacheDataShare.h"
#include "LQHttpDownloader.h"
#include "LQHttpErrorMessage.h"
#include "LQHttpHelper.h"
#include "LargeBodyServer.h"
#include "RunLoop.h"
#include "Settings.h"
#include "StandinService.h"
#include "TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTcpServer>

namespace
{

using Encoding = StandinReplyEncoder::Encoding;

// The last answer of a request, whichever way it went, with the number of answers so far.
struct Outcome {
    bool done = false;
    bool success = false;
    QVariantMap reply;
    int code = 0;
    int calls = 0;
};

// Text that is not a JSON object gives an empty map, not an error.
QVariantMap json(const char *text)
{
    return QJsonDocument::fromJson(text).object().toVariantMap();
}

// Lower-case hex, the form the download tests hand over as the expected checksum.
QString md5Of(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

// Gives each test a service of its own on loopback and a controllable clock. Requests go through
// LQHttpHelper to the service, and tests look at the Outcome, at what the service received and at
// the captured log lines.
class LQHttpStandinTest : public lqtest::ClockTest
{
protected:
    void SetUp() override
    {
        ClockTest::SetUp();
        // The address is read only after the start has succeeded, since everything below builds on
        // it.
        ASSERT_TRUE(service.start());
        base = service.httpBase();
        // Answers whatever reply the test asks for.
        service.api().addHandler("t/reply", [](const StandinHttpRequest &request) {
            // The wanted reply travels as JSON text in a request parameter and comes back as the
            // reply itself.
            return json(request.params.value("reply").toByteArray());
        });
    }
    void TearDown() override
    {
        // A test that signed in must not leave its user behind for the next one.
        LQCacheDataShare::resetShareStore();
        ClockTest::TearDown();
    }

    // Replaces the whole outcome but carries the count over: the new value is built from the old
    // o.calls before it is assigned. The outcome is held by reference, so it must live until the
    // request is over.
    LQHttpHelper::Success succeed(Outcome &o)
    {
        return [&o](const QVariantMap &reply, int code) {
            o = { true, true, reply, code, o.calls + 1 };
        };
    }
    LQHttpHelper::Failure fail(Outcome &o)
    {
        return [&o](const QVariantMap &reply, int code) {
            o = { true, false, reply, code, o.calls + 1 };
        };
    }
    // Posts to a path relative to the service's address and waits for the answer, so tests read as
    // if the call were synchronous.
    Outcome post(const QString &path, const QVariantMap &params)
    {
        Outcome o;
        LQHttpHelper::postRequestBinaryWithUrl(base + path, params, succeed(o), fail(o));
        EXPECT_TRUE(lqtest::waitUntil([&] { return o.done; })) << path.toStdString();
        return o;
    }
    // Makes the service answer with the given map, which then passes through the real encoding,
    // transport and decoding.
    Outcome replyWith(const QVariantMap &reply)
    {
        return post(
            "t/reply", { { "reply", QJsonDocument(QJsonObject::fromVariantMap(reply)).toJson() } });
    }
    // The default token is the one the service accepts for user 10001; a test passes another to be
    // refused.
    static void signIn(const QString &token = "standin-token-10001")
    {
        LQCacheDataShare::shareStore()->setUserVerifyInfo(
            LQUserVerifyModel::initWithUUID({}, {}, "13800000001", "10001", token));
    }
    // Listening without a port number picks a free one, and the local server closes on return, so
    // a connection to that port is refused.
    static quint16 closedPort()
    {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost);
        return server.serverPort();
    }
    // Counts log lines rather than occurrences; tests use it to see that a retry was announced.
    int countLog(const QString &text) const
    {
        return int(std::count_if(
            logLines.begin(), logLines.end(), [&](const QString &l) { return l.contains(text); }));
    }

    StandinService service;
    QString base;
};

TEST_F(LQHttpStandinTest, EveryRequestCarriesTheCommonParametersTheServiceAccepts)
{
    // Signed out has to come first, as signing in is not undone between the rounds.
    for (bool signedIn : { false, true }) {
        if (signedIn)
            signIn();
        const Outcome o = post("open/open_automatic.html", { { "idfa", "caller-idfa" } });
        EXPECT_TRUE(o.success) << o.reply.value("msg").toString().toStdString();
        const QVariantMap sent = service.api().received().last().params;
        for (const char *key :
            { "os", "cid", "driverid", "appversion", "cert", "idfv", "model", "device" })
            EXPECT_FALSE(sent.value(key).toString().isEmpty()) << key;
        EXPECT_EQ(sent.value("appversion"), "382");
        EXPECT_EQ(sent.value("idfa"), "caller-idfa"); // the caller's key wins
        // The service works out the certificate again from the cid and driverid it received, so
        // both sides have to agree on the recipe.
        EXPECT_EQ(sent.value("cert"),
            service.context().certificate(
                sent.value("cid").toString(), sent.value("driverid").toString(), "382"));
        // value() returns an invalid QVariant for a missing key, so the signed-out round checks
        // that uid and token are absent.
        EXPECT_EQ(sent.value("uid"), signedIn ? "10001" : QVariant());
        EXPECT_EQ(sent.value("token"), signedIn ? "standin-token-10001" : QVariant());
    }
}

TEST_F(LQHttpStandinTest, ServiceRefusesAForgedCertificateOrAStaleToken)
{
    // The caller's keys win over the common ones, which is what lets the test replace the
    // certificate.
    Outcome forged = post("open/open_automatic.html", { { "cert", "forged" } });
    EXPECT_FALSE(forged.success);
    EXPECT_EQ(forged.code, -19);
    EXPECT_EQ(LQHttpErrorMessage::getErrorMessageWithDict(forged.reply), "非法操作");
    // The certificate is right this time and only the token is wrong, so the service answers with
    // a different code.
    signIn("old-token");
    EXPECT_EQ(post("open/open_automatic.html", {}).code, -15);
}

TEST_F(LQHttpStandinTest, AForeignHostGetsNoneOfTheCommonParameters)
{
    signIn();
    // Makes the loopback address a foreign host. The setting is shared, so it is put back before
    // any check is made.
    platform::Settings::shared().set("service-domains", "lq.example");
    const Outcome o = post("open/open_automatic.html", { { "page", 1 } });
    platform::Settings::shared().set("service-domains", "127.0.0.1,localhost");
    EXPECT_EQ(o.code, -3); // the service misses them
    // Only the caller's own parameter arrived, although a user is signed in. The number 1 is text
    // after the trip.
    EXPECT_EQ(service.api().received().last().params, (QVariantMap { { "page", "1" } }));
}

TEST_F(LQHttpStandinTest, OnlyCodeOneReachesSuccess)
{
    struct Case {
        const char *reply;
        bool success;
        int code;
        QString message;
    };
    // A code given as text counts like the number. A reply with a msg but no code reports 0 and
    // keeps its msg, while an entirely empty reply is reported as the local failure -1000.
    const QList<Case> cases {
        { R"({"code":1,"data":"x"})", true, 1, "成功" },
        { R"({"code":"1"})", true, 1, "成功" },
        { R"({"code":-16,"msg":""})", false, -16, "密码错误" },
        { R"({"code":-16,"msg":"账号或密码不对"})", false, -16, "账号或密码不对" },
        { R"({"code":-5005})", false, -5005, "未知错误" },
        { R"({"msg":"没有code"})", false, 0, "没有code" },
        { R"({})", false, -1000, "未知错误" },
    };
    for (const Case &c : cases) {
        const Outcome o = replyWith(json(c.reply));
        EXPECT_EQ(o.success, c.success) << c.reply;
        EXPECT_EQ(o.code, c.code) << c.reply;
        // Each reply leads to exactly one callback, never to both.
        EXPECT_EQ(o.calls, 1) << c.reply;
        if (!c.success) {
            EXPECT_EQ(LQHttpErrorMessage::getErrorMessageWithDict(o.reply), c.message) << c.reply;
        }
    }
}

TEST_F(LQHttpStandinTest, ARefusedConnectionIsRetriedAfterThreeSecondsThenFails)
{
    signIn();
    // Nothing listens on this port, so each attempt fails at once instead of timing out.
    const QString dead = QStringLiteral("http://127.0.0.1:%1/").arg(closedPort());
    Outcome o;
    // The 1 allows a single retry. The password is in the parameters so that the log can be
    // searched for it later.
    LQHttpHelper::postRequestBinaryWithUrl(
        dead + "room/create.html", { { "pwd", "hunter2" } }, 1, succeed(o), fail(o));
    // The log line shows that the first attempt has failed and the delay has begun; moving the
    // clock earlier would not count towards it.
    ASSERT_TRUE(lqtest::waitUntil([&] { return countLog("3秒后重新尝试") == 1; }));
    EXPECT_FALSE(o.done);
    // Stops one millisecond short of the 3000, so that the next step of 1 is what releases the
    // retry.
    advance(2999);
    EXPECT_FALSE(lqtest::waitUntil([&] { return o.done; }, 200)); // nothing before the 3 s
    advance(1);
    ASSERT_TRUE(lqtest::waitUntil([&] { return o.done; }));
    EXPECT_FALSE(o.success);
    EXPECT_EQ(o.code, -1000);
    // No reply ever arrived, so the map is made up locally and holds just a code and a message.
    EXPECT_EQ(
        o.reply, (QVariantMap { { "code", -1000 }, { "msg", "网络错误, 请检查App联网权限!" } }));
    EXPECT_EQ(o.calls, 1);
    // Still one announcement after the final failure: the single retry was used up and no other
    // was planned.
    EXPECT_EQ(countLog("3秒后重新尝试"), 1);
    // Neither the token nor the password may appear in a log line, although the failures and the
    // retry were logged.
    for (const QString &line : logLines) {
        EXPECT_FALSE(line.contains("standin-token-10001")) << line.toStdString();
        EXPECT_FALSE(line.contains("hunter2")) << line.toStdString();
    }
    // A GET without retries fails straight away, with no clock movement, and with a shorter
    // message than the POST above.
    Outcome get;
    LQHttpHelper::getRequestBinaryWithUrl(dead + "x.html", {}, succeed(get), fail(get));
    ASSERT_TRUE(lqtest::waitUntil([&] { return get.done; }));
    EXPECT_EQ(get.reply.value("msg"), "网络错误");
}

TEST_F(LQHttpStandinTest, ARetryOfAGoneRequesterCallsNothing)
{
    // Plays a requester that owns its request and cancels it when it is destroyed, as its
    // callbacks point back into it.
    struct Screen {
        LQHttpRequestPtr request;
        int callbacks = 0;
        ~Screen() { request->cancel(); }
    };
    auto screen = std::make_unique<Screen>();
    const QString dead = QStringLiteral("http://127.0.0.1:%1/x.html").arg(closedPort());
    // The callbacks need a plain pointer, which is valid only until the reset below. The cancel in
    // the destructor is what keeps them from running afterwards.
    Screen *raw = screen.get();
    screen->request = LQHttpHelper::postRequestBinaryWithUrl(
        dead, {}, 2, [raw](const QVariantMap &, int) { ++raw->callbacks; },
        [raw](const QVariantMap &, int) { ++raw->callbacks; });
    // The requester must go away while the retry is waiting, so the test first makes sure that the
    // delay has started.
    ASSERT_TRUE(lqtest::waitUntil([&] { return countLog("3秒后重新尝试") == 1; }));
    screen.reset();
    // Ten seconds is well past the 3 s of the first retry and would leave room for the second as
    // well.
    advance(10'000);
    // The condition is never true, so this simply lets real network events run for the whole of
    // the short wait.
    lqtest::waitUntil([] { return false; }, 200);
    EXPECT_EQ(countLog("3秒后重新尝试"), 1);
    // The counter died with its owner, so the log and the empty timer queue are the evidence that
    // the retry was dropped.
    EXPECT_EQ(platform::RunLoop::main().pendingCount(), 0);
}

TEST_F(LQHttpStandinTest, PlainQuotedAndOwnBase64RepliesDecodeAlike)
{
    // Pairs of what is sent and what must come out. A plus sign in ordinary text arrives as a
    // space, so "a+b" becomes "a b", but the payInfo string keeps its plus, slash and equals sign
    // unchanged.
    const QList<QPair<const char *, const char *>> cases {
        { R"({"code":1,"msg":"成功","room":{"name":"直播间","tags":[1,"二"]},"rate":0.5})",
            R"({"code":1,"msg":"成功","room":{"name":"直播间","tags":[1,"二"]},"rate":0.5})" },
        { R"({"code":1,"text":"a+b"})", R"({"code":1,"text":"a b"})" },
        { R"({"code":1,"payInfo":"sign=a+b/c="})", R"({"code":1,"payInfo":"sign=a+b/c="})" },
    };
    // The encoder belongs to the service and stays as set, so all cases of one form run before the
    // next form is chosen.
    for (Encoding encoding : { Encoding::Plain, Encoding::Quoted, Encoding::OwnBase64 }) {
        service.context().encoder.setEncoding(encoding);
        for (const auto &[sent, expected] : cases) {
            const Outcome o = replyWith(json(sent));
            EXPECT_TRUE(o.success) << int(encoding) << sent;
            EXPECT_EQ(o.reply, json(expected)) << int(encoding) << sent;
        }
    }
}

TEST_F(LQHttpStandinTest, UploadsArriveWithTheirFixedPartNamesAndTypes)
{
    using Upload = std::function<LQHttpRequestPtr(const QString &, const QVariantMap &,
        const LQHttpHelper::FileMap &, LQHttpHelper::Success, LQHttpHelper::Failure)>;
    // Gives the upload functions one common signature by passing an empty progress callback as
    // their last argument, which lets a single loop drive them.
    const auto bind = [](auto fn) -> Upload {
        return [fn](const QString &u, const QVariantMap &p, const LQHttpHelper::FileMap &f,
                   LQHttpHelper::Success s,
                   LQHttpHelper::Failure e) { return fn(u, p, f, std::move(s), std::move(e), {}); };
    };
    // Each kind comes with the file name and content type that its parts must carry.
    // uploadRequestWithUrl is overloaded, so qOverload has to pick the version that takes a
    // FileMap.
    const QList<std::tuple<const char *, Upload, QString, QString>> kinds {
        { "image", bind(&LQHttpHelper::uploadImageWithUrl), "file_name.jpg", "image/jpeg" },
        { "voice", bind(&LQHttpHelper::uploadVoiceWithUrl), "voice.speex",
            "application/octet-stream" },
        { "text", bind(&LQHttpHelper::uploadTextFileWithUrl), "txt_file_name.txt", "text/plain" },
        { "data",
            bind(qOverload<const QString &, const QVariantMap &, const LQHttpHelper::FileMap &,
                LQHttpHelper::Success, LQHttpHelper::Failure, LQHttpProgress>(
                &LQHttpHelper::uploadRequestWithUrl)),
            "fileName.data", "application/octet-stream" },
    };
    // Three entries but only two expected parts: a file without bytes is left out of the upload.
    const LQHttpHelper::FileMap files { { "face", QByteArray(3000, 'f') }, { "empty", {} },
        { "photo", "jpeg-bytes" } };
    for (const auto &[kind, upload, fileName, type] : kinds) {
        Outcome o;
        upload(base + "upload/img.html", { { "album", "相册" } }, files, succeed(o), fail(o));
        ASSERT_TRUE(lqtest::waitUntil([&] { return o.done; })) << kind;
        ASSERT_TRUE(o.success) << kind << o.reply.value("msg").toString().toStdString();
        const QVariantList parts = o.reply.value("parts").toList();
        ASSERT_EQ(parts.size(), 2) << kind;
        // The part names are the keys of the map; the file names checked below are fixed by the
        // kind of upload and are the same for both parts.
        const QStringList names { parts[0].toMap().value("name").toString(),
            parts[1].toMap().value("name").toString() };
        EXPECT_EQ(names, (QStringList { "face", "photo" })) << kind;
        for (const QVariant &part : parts) {
            EXPECT_EQ(part.toMap().value("filename"), fileName) << kind;
            EXPECT_EQ(part.toMap().value("type"), type) << kind;
        }
        EXPECT_EQ(parts[0].toMap().value("size").toInt(), 3000);
        EXPECT_EQ(service.api().received().last().params.value("album"), "相册");
    }
}

// Adds file content and clean download folders to the service tests. The cache folder holds a file
// while it is incomplete, and the download folder receives it once it is finished.
class LQHttpDownloadTest : public LQHttpStandinTest
{
protected:
    void SetUp() override
    {
        LQHttpStandinTest::SetUp();
        content.resize(50'000);
        // Covers all byte values from 0 to 255, including zero bytes and line ends, so treating
        // the content as text would break the checksum.
        for (char &c : content)
            c = char(QRandomGenerator::global()->bounded(256));
        // A finished file from an earlier test could be used without a request, and a partial one
        // would be resumed; either would upset the request counts.
        QDir(LQHttpDownloader::downloadDir()).removeRecursively();
        QDir(LQHttpDownloader::cacheDir()).removeRecursively();
    }
    // The end of one download: a path on success or an error on failure, plus the last total
    // reported by the progress callback.
    struct Result {
        bool done = false;
        QString path;
        LQHttpError error;
        qint64 lastTotal = 0;
    };
    // Downloads one key from the service and waits for the end. There are no retries unless asked
    // for, so a broken transfer is reported immediately.
    Result download(const QString &key, const QString &md5, int retries = 0, bool readCache = true)
    {
        Result r;
        LQHttpHelper::downloadRequestWithUrl(
            base + "msg/voice/down/", key, md5, retries, readCache,
            [&r](const LQHttpTaskPtr &, const QString &path) { r.done = true, r.path = path; },
            [&r](const LQHttpTaskPtr &, const LQHttpError &error) {
                r.done = true, r.error = error;
            },
            [&r](quint64, qint64 total, qint64) { r.lastTotal = total; });
        EXPECT_TRUE(lqtest::waitUntil([&] { return r.done; }));
        return r;
    }
    // Counts each attempt as the service saw it, retries included; a file served from disk adds
    // nothing.
    int downloadsSeen()
    {
        return int(std::count_if(service.api().received().begin(), service.api().received().end(),
            [](const StandinHttpRequest &r) { return r.path.startsWith("msg/voice/down"); }));
    }
    QByteArray content;
};

TEST_F(LQHttpDownloadTest, ABrokenDownloadResumesWithRangeAndChecksItsMd5)
{
    service.context().files.put("v1.speex", content);
    // The service drops the connection after 20,000 of the 50,000 bytes.
    service.context().faults.cutDownloadAfterBytes = 20'000;
    const Result broken = download("v1.speex", md5Of(content));
    ASSERT_TRUE(broken.path.isEmpty());
    const qint64 partial = QFileInfo(LQHttpDownloader::cacheDir() + "/v1.speex").size();
    // Resuming steps back one byte, so there must be more than one byte on disk for the range to
    // start above zero.
    ASSERT_GT(partial, 1);
    EXPECT_FALSE(QFile::exists(LQHttpDownloader::downloadDir() + "/v1.speex"));

    const Result resumed = download("v1.speex", md5Of(content));
    ASSERT_EQ(resumed.path, LQHttpDownloader::downloadDir() + "/v1.speex")
        << resumed.error.domain.toStdString();
    // The range overlaps the partial file by one byte: with 20,000 bytes on disk it would ask for
    // bytes=19999-.
    EXPECT_EQ(service.api().received().last().header("range"),
        "bytes=" + QByteArray::number(partial - 1) + "-");
    // Progress reports the size of the whole file, not just the part still to come.
    EXPECT_EQ(resumed.lastTotal, content.size());
    QFile file(resumed.path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), content);
    // The finished file has left the cache folder, so there is nothing to resume next time.
    EXPECT_FALSE(QFile::exists(LQHttpDownloader::cacheDir() + "/v1.speex"));
}

TEST_F(LQHttpDownloadTest, AReplyThatIgnoresTheRangeRestartsTheFile)
{
    service.context().files.put("v2.speex", content);
    service.context().faults.ignoreRange = true;
    QDir().mkpath(LQHttpDownloader::cacheDir());
    // A partial file of 1000 wrong bytes, which makes the downloader ask for a range.
    QFile stale(LQHttpDownloader::cacheDir() + "/v2.speex");
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write(QByteArray(1000, 'x'));
    stale.close();
    // The checksum only fits if the old bytes are thrown away; adding the full reply to them would
    // give 51,000 bytes.
    const Result r = download("v2.speex", md5Of(content));
    ASSERT_FALSE(r.path.isEmpty()) << r.error.description.toStdString();
    // Shows that a range was requested, so it was the service that answered with the whole file.
    EXPECT_FALSE(service.api().received().last().header("range").isEmpty());
}

TEST_F(LQHttpDownloadTest, AChecksumMismatchIsRetriedAtOnceThenFailsLeavingNoFile)
{
    service.context().files.put("v3.speex", content);
    // The transfer itself works but the checksum can never match, and one retry is allowed.
    const Result r = download("v3.speex", md5Of("something else"), 1);
    EXPECT_TRUE(r.path.isEmpty());
    EXPECT_EQ(r.error.domain, "下载文件失败, 移动或者校验md5失败");
    EXPECT_EQ(r.error.code, -1000);
    // The first attempt and its retry. The clock was not moved, so there is no 3 s delay as there
    // is for a refused connection.
    EXPECT_EQ(downloadsSeen(), 2);
    EXPECT_FALSE(QFile::exists(LQHttpDownloader::downloadDir() + "/v3.speex"));
}

TEST_F(LQHttpDownloadTest, AHostileKeyTouchesNothingOutsideDownload)
{
    const QString data = platform::Settings::shared().dataDir();
    // Lies directly in the data folder, where the keys with parent steps would lead if they were
    // followed.
    QFile victim(data + "/10001.sqlite");
    ASSERT_TRUE(victim.open(QIODevice::WriteOnly));
    victim.write("the user's database");
    victim.close();
    // Lists the data folder without the two folders that downloads may change, so any other new or
    // missing entry is noticed.
    const auto entries = [&data] {
        QStringList names = QDir(data).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        names.removeAll("Download");
        names.removeAll("Caches");
        return names;
    };
    LQHttpHelper::addFixedParams({}, base); // the device ids are created up front
    const QStringList before = entries();
    for (const QString key :
        { "../10001.sqlite", "../../10001.sqlite", "/etc/passwd", "a/../../10001.sqlite" }) {
        service.context().files.put(key, content);
        // Each key is tried with a wrong checksum first, since the failure path removes files, and
        // then with the right one, since the success path moves a file into place.
        const Result bad = download(key, md5Of("mismatch"));
        EXPECT_FALSE(bad.error.domain.isEmpty()) << key.toStdString();
        const Result good = download(key, md5Of(content));
        EXPECT_TRUE(good.path.startsWith(LQHttpDownloader::downloadDir() + "/"))
            << good.path.toStdString();
    }
    // The victim must survive both paths with its content unchanged.
    ASSERT_TRUE(victim.open(QIODevice::ReadOnly));
    EXPECT_EQ(victim.readAll(), "the user's database");
    EXPECT_EQ(entries(), before);
}

TEST_F(LQHttpDownloadTest, TwoDownloadsOfOneFileRunOneAfterTheOther)
{
    service.context().files.put("v4.speex", content);
    Result first;
    Result second;
    for (Result *r : { &first, &second }) {
        // Both requests are started before the event loop gets to run, so the second is made while
        // the first is unfinished.
        LQHttpHelper::downloadRequestWithUrl(
            base + "msg/voice/down/", "v4.speex", md5Of(content), false,
            [r](const LQHttpTaskPtr &, const QString &path) { r->done = true, r->path = path; },
            [r](const LQHttpTaskPtr &, const LQHttpError &error) {
                r->done = true, r->error = error;
            });
    }
    ASSERT_TRUE(lqtest::waitUntil([&] { return first.done && second.done; }));
    EXPECT_EQ(first.path, second.path);
    EXPECT_FALSE(first.path.isEmpty());
    EXPECT_EQ(downloadsSeen(), 1); // the second found the checked file
}

TEST_F(LQHttpDownloadTest, AFailedDownloadLeavesNoTemporaryFileBehind)
{
    // The service knows no file by this key, so the download fails. Both ways of treating the
    // cache must clean up after that.
    for (const bool readCache : { false, true }) {
        const Result missing = download("missing.speex", "", 0, readCache);
        EXPECT_FALSE(missing.error.domain.isEmpty());
        EXPECT_TRUE(QDir(LQHttpDownloader::cacheDir()).entryList(QDir::Files).isEmpty())
            << readCache;
    }
}

// A hostile file of 200 MB, its length stated or not, against a download
// limited to 1 MB: it stops at the limit, is not tried again, and leaves no
// file of either kind.
TEST_F(LQHttpDownloadTest, AFileOverItsLimitStopsWhileItComesAndLeavesNoFile)
{
    constexpr qint64 kLimit = 1024 * 1024;
    for (const bool statesLength : { true, false }) {
        // With a stated length the size can be known before the body arrives; without it, only
        // counting the incoming bytes reveals that the limit is passed.
        lqtest::LargeBodyServer server(
            { .bodyBytes = 200LL * 1024 * 1024, .statesLength = statesLength });
        Result r;
        // Calls the downloader directly in order to set maxBytes. Two retries are left on purpose,
        // so that a single request proves the error is final.
        LQHttpDownloader::start({ .url = server.url("msg/voice/down/"),
            .relativePath = "huge.speex",
            .md5 = md5Of(content),
            .retriesLeft = 2,
            .maxBytes = kLimit,
            .success
            = [&r](const LQHttpTaskPtr &, const QString &path) { r.done = true, r.path = path; },
            .failure = [&r](const LQHttpTaskPtr &,
                           const LQHttpError &error) { r.done = true, r.error = error; } });
        ASSERT_TRUE(lqtest::waitUntil([&] { return r.done; }, 20'000)) << statesLength;
        // The code is taken from the function that builds the error, so the test does not repeat
        // its number.
        EXPECT_EQ(r.error.code, lqHttpTooLargeError(kLimit).code) << statesLength;
        EXPECT_EQ(server.requests(), 1) << "a file too long is not tried again";
        // Looks for files in the cache folder and the download folder alike, so neither a partial
        // nor a finished one may remain.
        for (const QString &dir : { LQHttpDownloader::cacheDir(), LQHttpDownloader::downloadDir() })
            EXPECT_TRUE(QDir(dir).entryList(QDir::Files).isEmpty()) << dir.toStdString();
    }
}

} // namespace
