// The families' pure rules: week texts, the stretching header, the host
// text, the place change and the cup row's bound.
#include "LQFamilyDetailHeaderView.h"
#include "LQFamilyStyle.h"
#include "LQVevOzevFamilyBoardView.h"
#include "StandinFamilies.h"
#include "TestSupport.h"

#include "Button.h"
#include "Image.h"
#include "Label.h"
#include "Screen.h"

#include <QDateTime>

namespace
{

TEST(FamilyWeekTextTest, ClientAndStandinNameTheSameIsoWeeks)
{
    struct Case {
        const char *name;
        QDateTime moment;
        QString thisWeek;
        QString lastWeek;
    };
    // Moments are built in local time, so the expected weeks hold in whatever time zone the tests
    // run.
    const auto local = [](int y, int m, int d, int h, int min = 0) {
        return QDateTime(QDate(y, m, d), QTime(h, min));
    };
    const Case cases[] = {
        // Less than a day into a week: this week is still the week before.
        { "early Monday", local(2026, 1, 12, 9), "2026-02", "2026-01" },
        { "Sunday night", local(2026, 1, 11, 23, 30), "2026-02", "2026-01" },
        // 4 January 2026 is a Sunday of week 1; 28 December 2025 of week 52.
        { "turn of a year", local(2026, 1, 5, 9), "2026-01", "2025-52" },
        // 1 January 2025 is a Wednesday: 31 December 2024 is in 2025's week 1.
        { "new year's day", local(2025, 1, 1, 12), "2025-01", "2024-52" },
        // 2020 has 53 weeks; 3 January 2021 is a Sunday of 2020's week 53.
        { "53-week year", local(2021, 1, 4, 10), "2020-53", "2020-52" },
        { "after a 53-week year", local(2021, 1, 5, 10), "2021-01", "2020-53" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 ms = c.moment.toMSecsSinceEpoch();
        // Type 0 is the running week and type 1 the one before it. The year belongs to the week,
        // not to the day: the week before 2025-01 is 2024-52.
        EXPECT_EQ(LQVevOzevFamilyBoardView::weekTextForType(0, ms), c.thisWeek);
        EXPECT_EQ(LQVevOzevFamilyBoardView::weekTextForType(1, ms), c.lastWeek);
        EXPECT_EQ(StandinFamilies::thisWeek(ms), c.thisWeek);
        EXPECT_EQ(StandinFamilies::lastWeek(ms), c.lastWeek);
    }
}

// Pulling down by 100 adds 1 to the scale, so -100 gives 2 and -250 gives 3.5. Scrolling up moves
// the header by 0.3 of the offset, so 100 gives 30 and 250 gives 75. The steps at -300 and 400
// expect the transform of the step before them.
TEST(FamilyStretchTest, HeaderGrowsWhenPulledDriftsWhenScrolledAndHoldsBeyondTheLimit)
{
    struct Step {
        qreal offset;
        QTransform transform;
    };
    // In order: each step starts from the transform the one before left.
    const Step steps[] = {
        { -100, QTransform::fromScale(2, 2) },
        { -250, QTransform::fromScale(3.5, 3.5) },
        { -300, QTransform::fromScale(3.5, 3.5) },
        { 100, QTransform::fromTranslate(0, 30) },
        { 0, QTransform::fromTranslate(0, 0) },
        { 250, QTransform::fromTranslate(0, 75) },
        { 400, QTransform::fromTranslate(0, 75) },
    };
    // One view serves all the steps, because the transform it carries over is part of what is
    // tested. The step at 100 also shows that a translation replaces the scale left by the pull
    // instead of being combined with it.
    ui::View header;
    for (const Step &step : steps) {
        SCOPED_TRACE(step.offset);
        LQFamilyStyle::stretchHeader(header, step.offset);
        EXPECT_EQ(header.transform(), step.transform);
    }
}

// A level colour that would be unreadable or missing falls back to kPale: empty text and white, in
// lower or upper case. Another colour is taken as hex digits without the leading "#".
TEST(FamilyHostTextTest, NicknameTakesItsLevelColourExceptWhiteOrNone)
{
    struct Case {
        QString colorText;
        QColor nickname;
    };
    const Case cases[] = {
        { "ff9800", QColor("#ff9800") },
        { "", LQFamilyStyle::kPale },
        { "ffffff", LQFamilyStyle::kPale },
        { "FFFFFF", LQFamilyStyle::kPale },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.colorText.toStdString());
        const ui::AttributedString text
            = LQFamilyStyle::hostText(QStringLiteral("星河"), c.colorText, QColor("#858175"));
        EXPECT_EQ(text.string(), "族长:星河");
        // The prefix is three characters long, so index 0 reads its colour and index 3 that of the
        // nickname's first character. The prefix keeps the colour passed in, whatever the level
        // says.
        EXPECT_EQ(text.attributesAt(0).foregroundColor, QColor("#858175"));
        EXPECT_EQ(text.attributesAt(3).foregroundColor, c.nickname);
    }
    // Without a nickname just the prefix is left, so there is no index 3 to ask for attributes.
    EXPECT_EQ(LQFamilyStyle::hostText({}, "ff9800", LQFamilyStyle::kPale).string(), "族长:");
}

// The sign picks the arrow and is then dropped from the title: "-3" shows the down image with "3".
// Zero and empty text are treated alike, with the no-change image and no title.
TEST(FamilyPlaceChangeTest, ArrowCountAndColourFollowTheChange)
{
    struct Case {
        QString comrank;
        QString image;
        QString title;
        QColor color;
    };
    const Case cases[] = {
        { "2", "VevOzev_board_family_up", "2", LQFamilyStyle::kRise },
        { "-3", "VevOzev_board_family_down", "3", LQFamilyStyle::kPale },
        { "0", "VevOzev_board_family_noChange", "", {} },
        { "", "VevOzev_board_family_noChange", "", {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.comrank.toStdString());
        ui::Button button;
        LQFamilyStyle::showPlaceChange(button, c.comrank);
        EXPECT_EQ(button.image(), ui::Image::named(c.image));
        EXPECT_EQ(button.title(), c.title);
        // An invalid colour in the table means that none is expected, since a button without a
        // title has no text to colour.
        if (c.color.isValid()) {
            EXPECT_EQ(button.titleColor(), c.color);
        }
    }
}

TEST(FamilyCupsTest, RowHoldsAsManyCupsAsFitTheScreenAndTheTextKeepsTheCount)
{
    // The screen goes back to its default size before its width is read, so a size left by another
    // test cannot alter how many cups fit.
    ui::Screen::main().reset();
    // The cast rounds down, so a cup that would fit partly is not counted: at 30 a cup, a width of
    // 375 holds 12.
    const int fit = int(ui::Screen::main().bounds().width() / LQFamilyDetailHeaderView::kCupSide);
    struct Case {
        qint64 trophies;
        int cups;
    };
    // Counts up to the bound pass unchanged, larger ones stop at it, and a negative count gives no
    // cups. The huge value shows that the bound applies before views are made, or a billion would
    // be built.
    const Case cases[]
        = { { 0, 0 }, { 3, 3 }, { fit, fit }, { 60, fit }, { 1'000'000'000, fit }, { -4, 0 } };
    LQFamilyDetailHeaderView header(QRectF(0, 0, 375, 220));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.trophies);
        // The same header is set up again for each case, so a call must replace the cups of the
        // one before: after 3 cups the next case expects fit of them, not fit plus 3.
        header.setupCupNumberViewWithNumber(c.trophies);
        // The row view exists even for zero trophies; it is then empty and has no width.
        ASSERT_TRUE(header.cupNumberView());
        EXPECT_EQ(header.cupNumberView()->subviews().size(), size_t(c.cups));
        EXPECT_EQ(header.cupNumberView()->bounds().width(), c.cups * 30);
    }
}

} // namespace
