#include "Log.h"
#include "Settings.h"
#include "TestSupport.h"

#include <QFile>

using platform::Log;
using platform::Settings;

TEST(Settings, FlagsOverrideFileOverrideDefaults)
{
    Settings &s = Settings::shared();
    const QString saved = s.dataDir();
    const QString file = lqtest::dataDir() + "/settings.json";
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"({"channel": "fromfile", "api-base": "http://file/"})");
    f.close();

    QString error;
    ASSERT_TRUE(s.load({ "lqclient", "--settings", file, "--api-base=http://flag/" }, &error))
        << error.toStdString();
    EXPECT_EQ(s.value("channel"), "fromfile");
    EXPECT_EQ(s.value("api-base"), "http://flag/");
    EXPECT_EQ(s.value("app-version-number"), "382");

    EXPECT_FALSE(s.load({ "lqclient", "--no-such-flag", "1" }, &error));
    EXPECT_TRUE(error.contains("no-such-flag"));
    // A last unknown flag is named as unknown, not as lacking its value.
    EXPECT_FALSE(s.load({ "lqclient", "--verbose" }, &error));
    EXPECT_EQ(error, "unknown option --verbose");
    EXPECT_FALSE(s.load({ "lqclient", "--channel" }, &error));
    EXPECT_EQ(error, "missing value for --channel");

    s.reset();
    s.set("data-dir", saved);
    EXPECT_TRUE(Settings::helpText().contains("--data-dir"));
}

TEST(Settings, ServerAddressesAreCheckedWhereverTheyComeFrom)
{
    const struct {
        const char *address;
        const char *problem; // empty: taken
    } cases[] = {
        { "http://127.0.0.1:18080/", "" },
        { "https://api.example.com/", "" },
        { "http://[::1]:8080/comm/", "" },
        { "notaurl", "http:// or https://" },
        { "127.0.0.1:18080", "http:// or https://" },
        { "ftp://files.example.com/", "http:// or https://" },
        { "", "http:// or https://" },
        { "http://127.0.0.1:99999/", "from 1 to 65535" },
        { "http://127.0.0.1:0/", "from 1 to 65535" },
        { "http:///api/", "no host" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.address);
        const QString problem = Settings::addressProblem(c.address);
        if (*c.problem == 0) {
            EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
        } else {
            EXPECT_TRUE(problem.contains(c.problem)) << problem.toStdString();
        }
    }

    Settings &s = Settings::shared();
    const QString api = s.value("api-base");
    const QString channel = s.value("channel");
    QString error;
    EXPECT_FALSE(s.load({ "lqclient", "--channel", "other", "--web-base", "notaurl" }, &error));
    EXPECT_EQ(error,
        R"(--web-base "notaurl" is not a server address: it must begin with http:// or https://)");
    EXPECT_EQ(s.value("channel"), channel) << "nothing of a refused command line is kept";

    const QString file = lqtest::dataDir() + "/bad-address.json";
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"({"api-base": "http://127.0.0.1:99999/"})");
    f.close();
    EXPECT_FALSE(s.load({ "lqclient", "--settings", file }, &error));
    EXPECT_TRUE(error.startsWith("--api-base")) << error.toStdString();
    EXPECT_EQ(s.value("api-base"), api);
}

TEST(Log, RedactsSecretsInEveryForm)
{
    struct Case {
        QString in;
        QString out;
    };
    const QList<Case> cases {
        { "uid=7&token=abc123&x=1", "uid=7&token=***&x=1" },
        { "pwd=secret", "pwd=***" },
        { R"({"newpwd":"a\"b","uid":"7"})", R"({"newpwd":"***","uid":"7"})" },
        { R"({"idnumber": 110101199001011234})", R"({"idnumber": "***"})" },
        { "mytoken=keep", "mytoken=keep" },
        { "realname=张三&ok=1", "realname=***&ok=1" },
        // A verify frame logged as JSON whose body is JSON in a string.
        { R"({"cmd":2001,"body":"{\"uid\":\"7\",\"token\":\"abc\"}"})",
            R"({"cmd":2001,"body":"{\"uid\":\"7\",\"token\":\"***\"}"})" },
        { R"(frame {\"token\":\"abc\",\"uid\":7})", R"(frame {\"token\":***,\"uid\":7})" },
        { R"(QMap(("token", QVariant(QString, "abc"))("uid", QVariant(QString, "7"))))",
            R"(QMap(("token", QVariant(QString, ***))("uid", QVariant(QString, "7"))))" },
        { "token: abc uid: 7", "token: *** uid: 7" },
        { R"({"userToken":"abc","list":[{"user_token":"d","UID":"7"}]})",
            R"({"userToken":"***","list":[{"user_token":"***","UID":"7"}]})" },
        { "access-token=\"a b\"&newPwd=x", "access-token=***&newPwd=***" },
        { "mobileno=13800000005&pwd=123456&verifycode=123456",
            "mobileno=13800000005&pwd=***&verifycode=***" },
        { R"({"uuid":"a","answer":"654321"})", R"({"uuid":"a","answer":"***"})" },
        // Percent-encoded: a form or JSON inside an address or another form.
        { "url=http%3A%2F%2Fh%2Fp%3Ftoken%3Dabc%26uid%3D7&x=1",
            "url=http%3A%2F%2Fh%2Fp%3Ftoken%3D***%26uid%3D7&x=1" },
        { "next=%7B%22pwd%22%3A%22s%20t%22%7D", "next=%7B%22pwd%22%3A%22***%22%7D" },
        { "to%6Ben=abc&uid=7", "to%6Ben=***&uid=7" },
        { "q=token%253Dabc", "q=token%253D***" },
        { "100% sure, %E4%B8%AD", "100% sure, %E4%B8%AD" },
        // Single-quoted JSON.
        { "{'token': 'a b', 'uid': '7'}", "{'token': ***, 'uid': '7'}" },
        { "{'newPwd':'x'}", "{'newPwd':***}" },
        // Property lists, XML and text.
        { "<dict>\n\t<key>token</key>\n\t<string>abc</string>\n\t<key>uid</key><string>7</string>",
            "<dict>\n\t<key>token</key>\n\t<string>***</string>\n\t<key>uid</key><string>7</"
            "string>" },
        { "{ token = \"a b\"; uid = 7; pwd = x; }", "{ token = ***; uid = 7; pwd = ***; }" },
        // Multipart bodies, with their line breaks or written out.
        { "--B\r\nContent-Disposition: form-data; name=\"token\"\r\n\r\nabc\r\n--B\r\n"
          "Content-Disposition: form-data; name=\"uid\"\r\n\r\n7\r\n--B--",
            "--B\r\nContent-Disposition: form-data; name=\"token\"\r\n\r\n***\r\n--B\r\n"
            "Content-Disposition: form-data; name=\"uid\"\r\n\r\n7\r\n--B--" },
        { "--B\nContent-Disposition: form-data; name=\"pwd\"\nContent-Type: "
          "text/plain\n\nsecret\n--B--",
            "--B\nContent-Disposition: form-data; name=\"pwd\"\nContent-Type: "
            "text/plain\n\n***\n--B--" },
        { R"(body name="idnumber"\r\n\r\n110101\r\n--B)",
            R"(body name="idnumber"\r\n\r\n***\r\n--B)" },
        // Headers, a space after the sign, a padded key, a script's hash, a sentence.
        { "Authorization: Bearer eyJ.abc\r\nHost: h", "Authorization: ***\r\nHost: h" },
        { "proxy-authorization:Basic dTpw", "proxy-authorization:***" },
        { R"({"Authorization":"Bearer eyJ"})", R"({"Authorization":"***"})" },
        { "uid=7&token= abc123&x=1", "uid=7&token= ***&x=1" },
        { R"({"token ":"abc","uid":"7"})", R"({"token ":"***","uid":"7"})" },
        { R"({"token" => "abc", "uid" => "7"})", R"({"token" => "***", "uid" => "7"})" },
        { "sent verifycode 482913 to 138", "sent verifycode *** to 138" },
        { "mytoken keep", "mytoken keep" },
        // A header written as a form, a Qt list, a path, a full-width colon,
        // JSON escaped for HTML, and a key of its own.
        { "authorization=Basic dTpw&x=1", "authorization=***&x=1" },
        { R"(QList("uid", "7", "pwd", "s e"))", R"(QList("uid", "7", "pwd", ***))" },
        { R"(QList("a", "pwd", "s"))", R"(QList("a", "pwd", ***))" },
        { "GET /api/token/abc123/info?x=1", "GET /api/token/***/info?x=1" },
        { "/mytoken/keep", "/mytoken/keep" },
        { "token：abc 下一步", "token：*** 下一步" },
        { "{&quot;token&quot;:&quot;abc&quot;,&quot;uid&quot;:7}",
            "{&quot;token&quot;:***,&quot;uid&quot;:7}" },
        { "xtoken=abc&uid=7", "xtoken=***&uid=7" },
        // A list of variants as Qt prints it, and the credentials of an address.
        { R"(QList(QVariant(QString, "pwd"), QVariant(QString, "s e"), QVariant(QString, "uid")))",
            R"(QList(QVariant(QString, "pwd"), QVariant(QString, ***), QVariant(QString, "uid")))" },
        { R"(QList(QVariant(QString, "uid"), QVariant(int, 7), QVariant(QString, "newPwd"), )"
          R"(QVariant(int, 123456)))",
            R"(QList(QVariant(QString, "uid"), QVariant(int, 7), QVariant(QString, "newPwd"), )"
            R"(QVariant(int, ***)))" },
        { "打开外部链接: https://user:pa%40ss@h.example/p?q=1",
            "打开外部链接: https://***@h.example/p?q=1" },
        { "rtmp://live:key@10.0.0.1/app, mail a@b.c, https://h/p?at=x@y",
            "rtmp://***@10.0.0.1/app, mail a@b.c, https://h/p?at=x@y" },
        { "next=https%3A%2F%2Fu%3Ap%40h%2F", "next=https%3A%2F%2F***%40h%2F" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(Log::redact(c.in), c.out) << c.in.toStdString();

    const QVariantMap map { { "Token", "t" }, { "inner", QVariantMap { { "password", "p" } } },
        { "uid", "1" } };
    const QVariantMap red = Log::redact(map);
    EXPECT_EQ(red.value("Token"), "***");
    EXPECT_EQ(red.value("inner").toMap().value("password"), "***");
    EXPECT_EQ(red.value("uid"), "1");

    const QVariantMap nested { { "list", QVariantList { QVariantMap { { "userToken", "t" } } } },
        { "frame", R"({"token":"x"})" } };
    const QVariantMap redNested = Log::redact(nested);
    EXPECT_EQ(redNested.value("list").toList().value(0).toMap().value("userToken"), "***");
    EXPECT_EQ(redNested.value("frame"), R"({"token":"***"})");
}

TEST(Log, WritesFunctionLineAndRedactedMessage)
{
    QStringList lines;
    Log::setSink([&](const QString &l) { lines << l; });
    LQLog("--->token=abc");
    Log::setSink({});
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains("->Line:")) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith("\n--->token=***")) << lines[0].toStdString();
}
