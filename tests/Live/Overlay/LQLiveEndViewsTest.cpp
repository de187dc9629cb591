// The end-of-live views: the broadcaster's summary and the viewer's view.
#include "Button.h"
#include "LQLiveEndStyle.h"
#include "LQNameLevelView.h"
#include "LQVideoEndView.h"
#include "LQVideoEndedView.h"
#include "Label.h"
#include "LiveOverlayTestSupport.h"

namespace
{

// Adds nothing to the base fixture. It groups the cases of both views, which take their window and
// their rendering from the base.
class LQLiveEndViewsTest : public overlaytest::OverlayTest
{
};

// Part seconds are dropped first, then minutes round up and hours show one decimal. 60'001 ms is
// 60 s and reads 1 minute, 61'000 ms is 61 s and reads 2, and 3'599'999 ms is 3599 s and reads 60
// minutes, not an hour.
TEST_F(LQLiveEndViewsTest, TheDurationReadsInSecondsMinutesOrHours)
{
    const std::pair<qint64, const char *> cases[] = {
        { 0, "0秒" },
        { 59'999, "59秒" },
        { 60'000, "1分钟" },
        { 60'001, "1分钟" },
        { 61'000, "2分钟" },
        { 3'599'999, "60分钟" },
        { 3'600'000, "1.0小时" },
        { 3'659'999, "1.0小时" },
        { 5'400'000, "1.5小时" },
    };
    for (const auto &[ms, text] : cases)
        EXPECT_EQ(LQVideoEndView::durationText(ms), QString::fromUtf8(text)) << ms;
}

// A number parsed from JSON may be held as a double, and a general conversion to text can give
// 100000.0 as 1e+05. These cases keep whole doubles in plain digits, leave a fraction as it is and
// give an invalid value as empty text.
TEST_F(LQLiveEndViewsTest, ACountReadsAsTheNumberSentInWhicheverJsonForm)
{
    const std::pair<QVariant, const char *> cases[] = {
        { 100000.0, "100000" },
        { 1234567.0, "1234567" },
        { 0.0, "0" },
        { -20.0, "-20" },
        { 3.5, "3.5" },
        { qint64(100000), "100000" },
        { QStringLiteral("1e+05"), "1e+05" }, // a text stays as it came
        { QVariant(), "" },
    };
    for (const auto &[value, text] : cases)
        EXPECT_EQ(LQLiveEndStyle::numberText(value), QString::fromUtf8(text))
            << value.toString().toStdString();
}

TEST_F(LQLiveEndViewsTest, TheBroadcasterSeesTheSummaryAndLeavesByItsButton)
{
    auto view = std::make_shared<LQVideoEndView>(ui::Screen::main().bounds());
    window->addSubview(view);
    // The counts come in different numeric types on purpose: 88 is an int and 3.0 a double, yet
    // both must show without a decimal point. The time is in milliseconds, so 5'400'000 is one and
    // a half hours.
    view->updateViewWithDataDict({ { "times", qint64(5'400'000) }, { "bonds", 88 },
        { "looknum", 1024 }, { "likenum", 3.0 } });
    EXPECT_EQ(view->videoTimeLabel().text(), "1.5小时");
    EXPECT_EQ(view->bondLabel().text(), "88");
    EXPECT_EQ(view->onlookersLabel().text(), "1024");
    EXPECT_EQ(view->likeLabel().text(), "3");
    render(*view, QStringLiteral("live-end-broadcaster.png"));

    // An empty dictionary still overwrites what the last call showed here, while the viewer's view
    // ignores one.
    view->updateViewWithDataDict({});
    EXPECT_EQ(view->videoTimeLabel().text(), "0秒")
        << "missing keys: no time is 0 s, the rest empty";
    EXPECT_EQ(view->bondLabel().text(), "");

    int done = 0;
    // The first tap comes while no handler is set and has to pass quietly, so done counts just the
    // second.
    tapView(view->backButton());
    view->clickBlock = [&] { ++done; };
    tapView(view->backButton());
    EXPECT_EQ(done, 1);
}

TEST_F(LQLiveEndViewsTest, TheViewerSeesTheAnchorAndEachButtonReportsItsTag)
{
    // The count comes as text or, as the room's end frame has it, as a number.
    const std::pair<QVariant, const char *> looks[]
        = { { QVariant(), "0" }, { QVariant::fromValue(nullptr), "0" },
              { QStringLiteral("（null）"), "0" }, { "(null)", "0" }, { "", "0" }, { "37", "37" },
              { 4, "4" }, { qint64(128), "128" }, { 36.0, "36" }, { 0, "0" } };
    // Invalid, JSON null, empty and the text null in either kind of brackets fall back to 0. A
    // whole double such as 36.0 loses its decimals.
    for (const auto &[value, count] : looks)
        EXPECT_EQ(LQVideoEndedView::onlookersMarkup(value),
            QStringLiteral("[color=#FFFFFF]%1[/color] 真人围观").arg(QString::fromUtf8(count)))
            << value.toString().toStdString();

    auto view = std::make_shared<LQVideoEndedView>(ui::Screen::main().bounds());
    window->addSubview(view);
    EXPECT_EQ(view->nameLevelView().alignment(), LQNameLevelView::Center);
    view->updateViewWithDataDict(
        { { "looknum", "37" }, { "nickname", "主播小耀" }, { "face", "face/anchor.png" } }, true);
    EXPECT_EQ(view->onlookersLabel().text(), "37 真人围观");
    EXPECT_EQ(view->nameLevelView().nameLabel()->text(), "主播小耀");
    EXPECT_EQ(view->likeButton().currentTitle(), "已关注");
    // The false passed here would turn the title back if it were read, so the flag is skipped
    // along with the empty dictionary.
    view->updateViewWithDataDict({}, false);
    EXPECT_EQ(view->likeButton().currentTitle(), "已关注") << "an empty dictionary changes nothing";
    view->updateLikeBtnWithIsLike(false);
    EXPECT_EQ(view->likeButton().currentTitle(), "关注主播");
    render(*view, QStringLiteral("live-end-viewer.png"));

    std::vector<int> tags;
    view->clickBlock = [&](int tag) { tags.push_back(tag); };
    // The taps below aim at the buttons' frames, so the layout has to be done before them.
    view->layoutIfNeeded();
    // Tags are gathered in tap order, so the one comparison after the loop shows that each button
    // reports its own tag exactly once.
    for (int tag = 0; tag <= 5; ++tag) {
        ASSERT_NE(view->buttonWithTag(tag), nullptr) << tag;
        tapView(*view->buttonWithTag(tag));
    }
    EXPECT_EQ(tags, (std::vector<int> { 0, 1, 2, 3, 4, 5 }));
}

} // namespace
