// The text-message composer stand-in: the setting, the page, the record line.
#include "TextMessageComposer.h"
#include "Button.h"
#include "Label.h"
#include "ScreensTestSupport.h"
#include "Settings.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

using namespace uitest;
using ui::TextMessageComposer;

namespace
{

// Keeps the tests apart: each one starts with no record file, and the teardown takes the file away
// again and turns the shared "sms" setting back to "off".
class TextMessageComposerTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        QFile::remove(recordPath());
    }
    void TearDown() override
    {
        // The settings object is shared, so the "on" that the first test writes last would
        // otherwise be seen by whatever runs next.
        platform::Settings::shared().set("sms", "off");
        QFile::remove(recordPath());
        UiTest::TearDown();
    }
    static QString recordPath()
    {
        return lqtest::dataDir() + "/" + TextMessageComposer::kRecordFile;
    }
    // An empty list stands for a file that can't be opened. Since split keeps the piece after the
    // last newline, n records come back as n + 1 entries.
    static QList<QByteArray> recorded()
    {
        QFile file(recordPath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return file.readAll().split('\n');
    }
    // The callback holds a reference to results, so the list must still exist whenever a button is
    // tapped or send() is called.
    std::shared_ptr<TextMessageComposer> composer(QList<TextMessageComposer::Result> &results)
    {
        auto c = std::make_shared<TextMessageComposer>();
        c->setRecipients({ "13800000001" });
        c->setBody("来玩 http://127.0.0.1");
        c->setFinished(
            [&results](TextMessageComposer &, TextMessageComposer::Result r) { results << r; });
        window->setRootViewController(c);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
        return c;
    }
};

TEST_F(TextMessageComposerTest, TextsAreOffUnlessTheSettingSaysOn)
{
    // "yes" is in the table to show that a filled-in value is not enough.
    for (const auto &[value, can] : std::vector<std::pair<QString, bool>> {
             { "", false }, { "off", false }, { "yes", false }, { "on", true } }) {
        platform::Settings::shared().set("sms", value);
        EXPECT_EQ(TextMessageComposer::canSendText(), can) << value.toStdString();
    }
}

TEST_F(TextMessageComposerTest, SendRecordsOneLineAndCancelRecordsNothing)
{
    QList<TextMessageComposer::Result> results;
    auto c = composer(results);
    EXPECT_EQ(c->sendButton()->title(), "发送");
    EXPECT_EQ(c->cancelButton()->title(), "取消");
    EXPECT_TRUE(c->recipientsLabel()->text().contains("13800000001"));
    EXPECT_EQ(c->bodyLabel()->text(), "来玩 http://127.0.0.1");

    // The button's bounds are converted to window coordinates because that is where the tap lands.
    // The composer stays usable after reporting, so one cancel and two sends give three results.
    window->tap(c->cancelButton()->convertRectTo(c->cancelButton()->bounds(), nullptr).center());
    EXPECT_EQ(
        results, QList<TextMessageComposer::Result> { TextMessageComposer::Result::Cancelled });
    EXPECT_TRUE(recorded().isEmpty());

    window->tap(c->sendButton()->convertRectTo(c->sendButton()->bounds(), nullptr).center());
    window->tap(c->sendButton()->convertRectTo(c->sendButton()->bounds(), nullptr).center());
    ASSERT_EQ(results.size(), 3);
    EXPECT_EQ(results.at(1), TextMessageComposer::Result::Sent);
    const QList<QByteArray> lines = recorded();
    ASSERT_EQ(lines.size(), 3) << "two lines and the last newline";
    const QVariantMap line = QJsonDocument::fromJson(lines.at(0)).toVariant().toMap();
    EXPECT_EQ(line.value("to").toStringList(), QStringList { "13800000001" });
    EXPECT_EQ(line.value("body").toString(), "来玩 http://127.0.0.1");
    for (const QString &l : logLines)
        EXPECT_FALSE(l.contains("13800000001")) << "recipients never reach the log";
}

TEST_F(TextMessageComposerTest, AnUnwritableRecordIsReportedAsFailed)
{
    QList<TextMessageComposer::Result> results;
    auto c = composer(results);
    // A folder at this path makes opening the file for writing fail. It is removed below by hand,
    // as the QFile::remove in TearDown doesn't delete folders.
    ASSERT_TRUE(QDir().mkpath(recordPath())); // a folder where the file should go
    c->send();
    QDir(recordPath()).removeRecursively();
    EXPECT_EQ(results, QList<TextMessageComposer::Result> { TextMessageComposer::Result::Failed });
}

} // namespace
