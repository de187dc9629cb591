// The birthday and area pickers driven by taps, the zodiac rule and the city list.
#include "AccountScreenFixture.h"
#include "LQCityInfosHelper.h"
#include "LQConstellationHelper.h"
#include "LQSelectAreasView.h"
#include "LQSelectDateView.h"

namespace
{

// Checks the birthday and area pickers, the zodiac rule and the city list. A picker is opened with
// a text and a callback; record builds that callback so that it writes flag, text and number of
// calls into a PickerAnswer. Turning a wheel or cancelling answers with flag 0 and saving with
// flag 1, so the flag tells whether a value is to be kept. The pickers are shared instances, which
// the fixture resets after each test.
struct PickerAnswer {
    int flag = -1;
    QString text;
    int calls = 0;
};

class ProfilePickersTest : public AccountScreenTest
{
protected:
    void SetUp() override
    {
        AccountScreenTest::SetUp();
        show(std::make_shared<ui::ViewController>());
    }
    void TearDown() override
    {
        LQSelectDateView::resetInstance();
        LQSelectAreasView::resetInstance();
        AccountScreenTest::TearDown();
    }
    static LQBottomPickerView::ClickBlock record(PickerAnswer &a)
    {
        // The callback writes through a reference, so the answer must live for as long as the
        // picker may still call it.
        return [&a](int flag, const QString &text) { a.flag = flag, a.text = text, ++a.calls; };
    }
    // A dismissed picker still exists as an instance; what tells is whether it hangs in the test's
    // window.
    bool onWindow(const ui::View &view) const { return view.window() == window.get(); }
};

TEST_F(ProfilePickersTest, DatePickerOpensOnTheDefaultAndOnlySaveHandsBackAFlagOfOne)
{
    PickerAnswer a;
    LQSelectDateView::showPickerWithDate("", record(a));
    advance(kSettleMs);
    LQSelectDateView &picker = LQSelectDateView::getInstance();
    ASSERT_TRUE(onWindow(picker));
    EXPECT_EQ(picker.frame().y(), 0);
    EXPECT_EQ(picker.datePicker().date(), QDate(1996, 6, 6));

    // Wheel 1 is the month, so 1996-06-06 becomes 1996-07-06.
    turnDown(picker.datePicker().wheels(), 1);
    EXPECT_EQ(a.flag, 0);
    EXPECT_EQ(a.text, "1996-07-06") << "a turn answers the value under the wheels";
    EXPECT_TRUE(onWindow(picker)) << "and leaves the picker up";

    tap(picker.cancelButton());
    // The turn before also answered 0, so it is the text going back to empty that shows the
    // cancel.
    EXPECT_EQ(a.flag, 0);
    EXPECT_EQ(a.text, "") << "cancel hands back the opening text";
    advance(kSettleMs);
    EXPECT_FALSE(onWindow(picker));

    struct Case {
        QString opened;
        QDate shown;
    };
    // The order matters: the second text cannot be read as a date, and the picker stays on
    // 2000-04-01 from the first case, not on its default of 1996-06-06.
    for (const Case &c :
        { Case { "2000-04-01", QDate(2000, 4, 1) }, Case { "not a date", QDate(2000, 4, 1) } }) {
        SCOPED_TRACE(c.opened.toStdString());
        PickerAnswer b;
        LQSelectDateView::showPickerWithDate(c.opened, record(b));
        advance(kSettleMs);
        EXPECT_EQ(picker.datePicker().date(), c.shown) << "an unreadable text keeps the last date";
        window->tap(QPointF(100, 100)); // outside the panel
        // Exactly one call: opening answers nothing, and the tap outside closes the picker like a
        // cancel.
        EXPECT_EQ(b.calls, 1);
        EXPECT_EQ(b.flag, 0);
        EXPECT_EQ(b.text, c.opened);
        advance(kSettleMs);
    }

    PickerAnswer saved;
    LQSelectDateView::showPickerWithDate("2000-04-01", record(saved));
    advance(kSettleMs);
    // Wheel 2 is the day, which goes from 1 to 2.
    turnDown(picker.datePicker().wheels(), 2);
    tap(picker.enterButton());
    EXPECT_EQ(saved.flag, 1);
    EXPECT_EQ(saved.text, "2000-04-02");
    EXPECT_EQ(picker.oldText(), "2000-04-02");
}

TEST_F(ProfilePickersTest, AreaPickerFindsTheTextAndANewProvinceResetsTheCities)
{
    PickerAnswer a;
    LQSelectAreasView::showPickerWithAreas("湖北 宜昌", record(a));
    advance(kSettleMs);
    LQSelectAreasView &picker = LQSelectAreasView::getInstance();
    ui::PickerView &wheels = picker.areasPicker();
    EXPECT_EQ(picker.provinces().value(0), "北京") << "the list's own order";
    EXPECT_EQ(picker.getCurrentAreas(), "湖北 宜昌");
    // Rows count from 0, so "湖北" is the fourth province and "宜昌" its second city.
    EXPECT_EQ(wheels.selectedRowInComponent(0), 3);
    EXPECT_EQ(wheels.selectedRowInComponent(1), 1);

    turnDown(wheels, 1);
    EXPECT_EQ(a.text, "湖北 襄阳");
    // The city wheel stood on row 2. "四川" has three cities, so that row would exist there too; the
    // wheel goes back to 0 because the province changed, not because the row was out of range.
    turnDown(wheels, 0);
    EXPECT_EQ(a.flag, 0);
    EXPECT_EQ(a.text, "四川 成都") << "a new province starts at its first city";
    EXPECT_EQ(wheels.selectedRowInComponent(1), 0);
    EXPECT_EQ(wheels.numberOfRowsInComponent(1), 3);
    tap(picker.enterButton());
    EXPECT_EQ(a.flag, 1);
    EXPECT_EQ(a.text, "四川 成都");
    advance(kSettleMs);

    struct Case {
        QString opened;
        QString shown;
    };
    // The first three texts name no province and city as the list spells them, and they open on
    // "上海 黄浦" although "北京" leads the list. Cancel hands back the opening text, not the area on
    // show.
    for (const Case &c : { Case { "上海市", "上海 黄浦" }, Case { "火星 基地", "上海 黄浦" },
             Case { "", "上海 黄浦" }, Case { "广东 深圳", "广东 深圳" } }) {
        SCOPED_TRACE(c.opened.toStdString());
        PickerAnswer b;
        LQSelectAreasView::showPickerWithAreas(c.opened, record(b));
        advance(kSettleMs);
        EXPECT_EQ(picker.getCurrentAreas(), c.shown);
        tap(picker.cancelButton());
        EXPECT_EQ(b.flag, 0);
        EXPECT_EQ(b.text, c.opened);
        advance(kSettleMs);
    }
}

TEST(ConstellationHelperTest, SignsByDayAndImpossibleDates)
{
    struct Case {
        int month, day;
        QString sign;
    };
    // Most rows come in pairs, the last day of one sign and the first of the next. Without a year,
    // February 29 counts as possible, while the 30th, April 31 and months 0 and 13 give an empty
    // text.
    const QList<Case> cases {
        { 1, 19, "魔羯座" },
        { 1, 20, "水瓶座" },
        { 2, 18, "水瓶座" },
        { 2, 19, "双鱼座" },
        { 3, 20, "双鱼座" },
        { 3, 21, "白羊座" },
        { 8, 22, "狮子座" },
        { 8, 23, "处女座" },
        { 12, 21, "射手座" },
        { 12, 22, "魔羯座" },
        { 2, 29, "双鱼座" },
        { 2, 30, "" },
        { 4, 31, "" },
        { 13, 1, "" },
        { 0, 10, "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString("%1-%2").arg(c.month).arg(c.day).toStdString());
        EXPECT_EQ(LQConstellationHelper::calculateConstellationWithMonth(c.month, c.day), c.sign);
    }
    EXPECT_EQ(LQConstellationHelper::calculateConstellationWithBirthday("2000-04-01"), "白羊座");
    // One stray character after the day is enough for a null string, although "2000-04-01" above
    // is read.
    EXPECT_TRUE(LQConstellationHelper::calculateConstellationWithBirthday("2000-4-1x").isNull());
}

TEST(CityInfosHelperTest, CitiesByInitialAndByCode)
{
    const QVariantMap byLetter = LQCityInfosHelper::getAllCityByAlphabetClassify();
    QStringList south;
    for (const QVariant &city : byLetter.value("S").toList())
        south << city.toMap().value("name").toString();
    EXPECT_EQ(south, (QStringList { "上海", "深圳", "苏州" })) << "in list order";
    EXPECT_EQ(LQCityInfosHelper::getAllCityByCityCode()
                  .value("101200101")
                  .toMap()
                  .value("name")
                  .toString(),
        "武汉");
    // The map has one entry per code, so two cities with the same code would make it smaller than
    // the list.
    EXPECT_EQ(LQCityInfosHelper::getCityListArray().size(),
        LQCityInfosHelper::getAllCityByCityCode().size());
}

} // namespace
