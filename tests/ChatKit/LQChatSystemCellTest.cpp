/*
 * Checks the centred notice rows of a chat: their pill, their colours, the link in a block notice,
 * the time text and the marked nickname in a gift notice. Most tests build a real cell in the
 * window through one helper and read its labels, while the time text and the nickname range are
 * also tested directly as static functions. Blocked rows show their text in the attributed label
 * and the other kinds in the plain tip label, so a test has to read the right one.
 */
#include "ChatTestSupport.h"

#include "ContrastRatio.h"
#include "LQChatSystemCell.h"
#include "RunLoop.h"

using namespace chattest;

namespace
{

class LQChatSystemCellTest : public ChatTest
{
protected:
    std::shared_ptr<LQChatSystemCell> cell(int tipType, const QVariantMap &fields)
    {
        auto c = std::make_shared<LQChatSystemCell>();
        c->setFrame(QRectF(0, 0, 375, 40));
        window->addSubview(c);
        c->delegate = &delegate;
        // The kind has to be set before the message, because the setup call lays the row out for
        // it.
        c->tipType = tipType;
        c->setupCellWithSingleChatModel(message(fields));
        return c;
    }
    RecordingDelegate delegate;
};

TEST_F(LQChatSystemCellTest, BlockNoticeLinkReachesTheDelegateAndOnlyIt)
{
    const QString text = QStringLiteral("小明已被拉黑，聊天请先取消拉黑");
    auto c = cell(LQChatSystemCell::Blocked, { { "uid", kPeerUid }, { "content", text } });
    auto &label = c->attributedLabel();
    const auto links = label.links();
    ASSERT_EQ(links.size(), 1u);
    // The link is the last four characters: the text has 15, so it starts at 11.
    EXPECT_EQ(links[0].start, text.size() - 4);
    EXPECT_EQ(label.attributedText().attributesAt(int(text.size()) - 1).foregroundColor,
        QColor(0x21, 0x22, 0x23));
    // Find a point on the link and one on plain text by walking the line.
    std::optional<QPointF> onLink, offLink;
    // Link positions depend on the font, so the test probes the middle of the line every 2 points
    // instead of assuming a coordinate.
    const qreal y = label.bounds().center().y();
    for (qreal x = 1; x < label.bounds().width(); x += 2) {
        const bool hit = label.linkAt(QPointF(x, y)).has_value();
        if (hit && !onLink)
            onLink = QPointF(x, y);
        if (!hit && !offLink)
            offLink = QPointF(x, y);
    }
    ASSERT_TRUE(onLink && offLink);
    // The tap beside the link comes first, while the call list is still empty; after the link tap,
    // silence could no longer be shown this simply.
    window->tap(label.convertPointTo(*offLink, nullptr));
    EXPECT_TRUE(delegate.calls.isEmpty());
    window->tap(label.convertPointTo(*onLink, nullptr));
    EXPECT_EQ(delegate.calls, QStringList { "cancel black" });
}

TEST_F(LQChatSystemCellTest, PillFitsTheTextAndSitsInTheMiddle)
{
    auto c = cell(LQChatSystemCell::Unblocked,
        { { "uid", kPeerUid }, { "content", QStringLiteral("已取消拉黑小明，可以正常聊天啦！") } });
    const QRectF pill = c->background().frame();
    const QRectF label = c->systemTipLabel().frame();
    // Half of the 375 by 40 cell set up by the helper, so 187.5 and 20.
    EXPECT_NEAR(pill.center().x(), 187.5, 0.01);
    EXPECT_NEAR(pill.center().y(), 20, 0.01);
    EXPECT_NEAR(pill.width() - label.width(), 19, 0.01);
    EXPECT_DOUBLE_EQ(c->background().cornerRadius(), pill.height() / 2);
}

// On the chat's white page every character of a row reads against its
// faint pill: 4.5 : 1 at least.
TEST_F(LQChatSystemCellTest, EveryChatRowReadsOnItsPill)
{
    // Taken from the run loop's clock, so the time row gets a timestamp that fits the clock the
    // tests run on.
    const QString now = QString::number(platform::RunLoop::main().epochMs());
    struct Case {
        const char *kind;
        int tipType;
        QVariantMap fields;
    };
    const Case cases[] = {
        { "time", LQChatSystemCell::Time, { { "uid", kPeerUid }, { "time", now } } },
        { "unblocked", LQChatSystemCell::Unblocked,
            { { "uid", kPeerUid },
                { "content", QStringLiteral("已取消拉黑小明，可以正常聊天啦！") } } },
        { "blocked with its link", LQChatSystemCell::Blocked,
            { { "uid", kPeerUid },
                { "content", QStringLiteral("小明已被拉黑，聊天请先取消拉黑") } } },
        { "blocked", LQChatSystemCell::Blocked,
            { { "uid", kOwnUid }, { "content", QStringLiteral("你已被对方拉黑") } } },
        { "gift", LQChatSystemCell::Gift,
            { { "uid", kPeerUid }, { "sex", "1" }, { "nickname", "Bob" },
                { "content", QStringLiteral("Bob送了你玫瑰 x1") } } },
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.kind);
        auto c = cell(k.tipType, k.fields);
        // Reading the other label would check text that the row doesn't show.
        const ui::Label &shown = k.tipType == LQChatSystemCell::Blocked
            ? static_cast<ui::Label &>(c->attributedLabel())
            : c->systemTipLabel();
        const ui::AttributedString &text = shown.attributedText();
        // With an empty text the loop below would check nothing and the case would pass.
        ASSERT_FALSE(text.string().isEmpty());
        // The pill is blended over white first, since contrast has to be measured against the
        // colour that ends up on screen.
        const QColor pill = lqtest::over(c->background().backgroundColor(), Qt::white);
        for (int i = 0; i < text.length(); ++i) {
            // A character without a colour of its own is drawn in the label's text colour, so that
            // is what gets measured.
            const QColor ink = text.attributesAt(i).foregroundColor.value_or(shown.textColor());
            EXPECT_GE(lqtest::contrast(ink, pill), 4.5)
                << text.string().toStdString() << " at " << i << ": " << ink.name().toStdString();
        }
        // Takes the row out of the window, so the cells of the cases don't pile up on each other.
        c->removeFromSuperview();
    }
}

TEST_F(LQChatSystemCellTest, TimeRowFollowsTheLocalDayInEachZone)
{
    struct Case {
        QByteArray zone;
        QDateTime now; // local
        QDateTime message; // local
        QString text;
    };
    std::vector<Case> cases;
    // The zones lie on either side of UTC, so a day taken from UTC fails in both. In Shanghai
    // 07:30 on the 10th is still the 9th in UTC, while now is the 10th. In Los Angeles 23:50 on
    // the 9th is already the 10th in UTC, the same day as now.
    for (const QByteArray &zone :
        { QByteArray("Asia/Shanghai"), QByteArray("America/Los_Angeles") }) {
        const QTimeZone tz(zone);
        const QDateTime now(QDate(2026, 3, 10), QTime(10, 0), tz);
        cases.push_back({ zone, now, QDateTime(QDate(2026, 3, 10), QTime(7, 30), tz), "07:30" });
        // Only 10 hours and 10 minutes before now, yet yesterday: the calendar day decides, not
        // the time elapsed.
        cases.push_back({ zone, now, QDateTime(QDate(2026, 3, 9), QTime(23, 50), tz),
            QStringLiteral("昨天 23:50") });
        cases.push_back(
            { zone, now, QDateTime(QDate(2026, 3, 8), QTime(23, 50), tz), "03-08 23:50" });
        // Midnight belongs to the day it starts, so this counts as today and shows no date.
        cases.push_back({ zone, now, QDateTime(QDate(2026, 3, 10), QTime(0, 0), tz), "00:00" });
    }
    for (const auto &c : cases) {
        // The zone is passed in, so the result doesn't hang on the zone of the machine running the
        // test.
        EXPECT_EQ(LQChatSystemCell::timeRowText(
                      c.message.toMSecsSinceEpoch(), c.now.toMSecsSinceEpoch(), QTimeZone(c.zone)),
            c.text)
            << c.zone.toStdString() << " " << c.message.toString().toStdString();
    }
}

TEST_F(LQChatSystemCellTest, GiftNoticeMarksTheNickname)
{
    const QColor marked(0x21, 0x22, 0x23);
    // A name found once is marked where it stands, ignoring case: "bob" marks Bob at 3. Found
    // twice or not at all, a fixed range of the name's length is used, from 3 for own messages and
    // from 0 for the peer's. "你送了Z" has 4 characters, so Zed's range from 3 is cut to 1.
    struct Case {
        QString uid, sex, nickname, content;
        int greyFrom, greyLength; // -1: no grey
    } cases[] = {
        { kPeerUid, "1", "Bob", QStringLiteral("Bob送了你玫瑰 x1"), 0, 3 },
        { kOwnUid, "0", "bob", QStringLiteral("你送了Bob玫瑰 x1"), 3, 3 },
        { kOwnUid, "1", "Bo", QStringLiteral("你送了Bo给Bo的玫瑰"), 3,
            2 }, // twice: the fixed range
        { kPeerUid, "1", "Bo", QStringLiteral("xBo给Bo"), 0, 2 }, // twice: from 0 for the peer
        { kPeerUid, "2", "Bob", QStringLiteral("Bob送了你玫瑰"), -1, 0 }, // sex 2: no colour
        { kOwnUid, "1", "Zed", QStringLiteral("你送"), -1, 0 }, // fixed range past the end
        { kOwnUid, "1", "Zed", QStringLiteral("你送了Z"), 3, 1 }, // clamped to the text
    };
    for (const auto &k : cases) {
        auto c = cell(LQChatSystemCell::Gift,
            { { "uid", k.uid }, { "sex", k.sex }, { "nickname", k.nickname },
                { "content", k.content } });
        const auto &text = c->systemTipLabel().attributedText();
        EXPECT_EQ(text.string(), k.content);
        for (int i = 0; i < text.length(); ++i) {
            // A character without its own colour holds an empty optional, which doesn't equal the
            // marked colour.
            const bool greyed = text.attributesAt(i).foregroundColor == marked;
            // The range is half open, so 3 and 3 cover characters 3 to 5; a start of -1 expects no
            // mark anywhere.
            const bool expected
                = k.greyFrom >= 0 && i >= k.greyFrom && i < k.greyFrom + k.greyLength;
            EXPECT_EQ(greyed, expected) << k.content.toStdString() << " at " << i;
        }
        c->removeFromSuperview();
    }
}

TEST_F(LQChatSystemCellTest, HostileNicknamesAreLiteralText)
{
    // Run as a regular expression, (a+)+$ would backtrack exponentially over 5000 letters that end
    // in "!". Taken literally it isn't found, which gives the fixed range from 0 with the name's
    // length of 6.
    const QString longText = QString(5000, 'a') + "!";
    struct Case {
        QString nickname, content;
        std::optional<std::pair<int, int>> range;
    } cases[] = {
        { "(a+)+$", longText, std::make_pair(0, 6) },
        { "[", QStringLiteral("你送了[的"), std::make_pair(3, 1) },
        { ".*", "abc.*", std::make_pair(3, 2) },
        { "", "abc", std::nullopt },
    };
    for (const auto &k : cases) {
        // An empty name yields no range, rather than a match of length zero.
        EXPECT_EQ(LQChatSystemCell::giftNicknameRange(k.content, k.nickname, false), k.range)
            << k.nickname.toStdString();
    }
}

} // namespace
