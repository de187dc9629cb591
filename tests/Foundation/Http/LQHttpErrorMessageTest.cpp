/*
 * Pins down how a failed request becomes the text a user reads, and how that text reaches
 * callbacks of different signatures. The message lookup takes a reply or a bare code; the failure
 * shapes wrap a caller's callback into one that accepts a reply and a code, and use the same
 * lookup for the text.
 */
#include "LQHttpErrorMessage.h"
#include "TestSupport.h"

namespace
{

// One reply and the text expected for it; the name appears only when the comparison fails.
struct Case {
    const char *name;
    QVariantMap reply;
    QString message;
};

TEST(LQHttpErrorMessage, TheReplysMessageWinsElseTheTableElseUnknown)
{
    // A usable msg comes first, then the text for the code, then the unknown-error text. An empty
    // or null msg counts as absent, a number is turned into text, and a code may itself be text.
    // Code -5004 has an entry while its neighbour -5005 has none.
    const QList<Case> cases {
        { "table text for an empty msg", { { "code", -16 }, { "msg", "" } }, "密码错误" },
        { "own msg wins", { { "code", -16 }, { "msg", "账号或密码不对" } }, "账号或密码不对" },
        { "null msg falls back", { { "code", -5004 }, { "msg", QVariant::fromValue(nullptr) } },
            "不能添加自己为好友" },
        { "code as text", { { "code", "-29" } }, "验证码不正确" },
        { "gap in a band", { { "code", -5005 } }, "未知错误" },
        { "numeric msg", { { "code", -16 }, { "msg", 5 } }, "5" },
        { "local failure", { { "code", -1000 } }, "本地错误" },
        { "success code", { { "code", 1 } }, "成功" },
        { "empty dictionary", {}, "未知错误" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(LQHttpErrorMessage::getErrorMessageWithDict(c.reply), c.message) << c.name;
}

TEST(LQHttpErrorMessage, SharedTextsAndTheEdgesOfTheTable)
{
    // Four separate codes share one text.
    for (int code : { -2001, -1002, -1001, -2 })
        EXPECT_EQ(LQHttpErrorMessage::getErrorMessageWithCode(code), "数据为空") << code;
    EXPECT_EQ(LQHttpErrorMessage::getErrorMessageWithCode(13), "密码错误");
    EXPECT_EQ(LQHttpErrorMessage::getErrorMessageWithCode(-8012), "用户已不在群中");
    // One step past -8012, which still has a text of its own.
    EXPECT_EQ(LQHttpErrorMessage::getErrorMessageWithCode(-8013), "未知错误");
    EXPECT_EQ(LQHttpErrorMessage::getErrorMessageWithCode(0), "未知错误");
}

} // namespace

#include "LQHttpFailureShapes.h"

namespace
{

TEST(LQHttpFailureShapes, EveryShapeGetsTheUsersMessageAndAFailureStaysOneEvenWithCodeOne)
{
    QStringList seen;
    // Code 1 normally means success, yet a reply handed to a failure shape is still delivered as a
    // failure, with its own msg and the code 1.
    LQHttpFailureShapes::messageAndCode([&](const QString &m, int c) {
        seen << m + "/" + QString::number(c);
    })({ { "code", 1 }, { "msg", "没有获取到数据" } }, 1);
    LQHttpFailureShapes::messageOnly([&](const QString &m) { seen << m; })(
        { { "code", -16 } }, -16);
    LQHttpFailureShapes::messageCodeAndReply([&](const QString &m, int c, const QVariantMap &r) {
        seen << m + "/" + QString::number(c) + "/" + r.value("extra").toString();
    })({ { "code", -11 }, { "extra", "x" } }, -11);
    // Builds the failure without a reply: the text is passed through as given, the code is -1000,
    // and the callback has run by the time the call returns.
    LQHttpFailureShapes::failLocally(
        [&](const QString &m, int c) { seen << m + "/" + QString::number(c); }, "参数为空");
    EXPECT_EQ(seen,
        (QStringList { "没有获取到数据/1", "密码错误", "没有找到用户/-11/x", "参数为空/-1000" }));
    // Wrapping an empty callback gives an empty result, so a caller can still test whether a
    // handler was set.
    EXPECT_FALSE(LQHttpFailureShapes::messageAndCode({}));
    LQHttpFailureShapes::failLocally({}, "参数为空"); // no callback, no call
}

} // namespace
