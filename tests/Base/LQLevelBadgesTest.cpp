/*
 * Exercises the views that show a user's name, level, sex and age against a level table held in
 * one shared store. The fixture points the image base at the test service and fills the store
 * before a test body runs, and puts both back afterwards. Tests hand data to a view and then read
 * its colours, sizes, titles and images, or draw it and measure the pixels. Layout and icon
 * loading happen later than the call that sets the data, so tests that depend on them force the
 * layout or wait.
 */
#include "../Platform/webimage/WebImageTestSupport.h"

#include "Button.h"
#include "ContrastRatio.h"
#include "ImageView.h"
#include "LQCacheDataShare.h"
#include "LQFillImageButton.h"
#include "LQGradeView.h"
#include "LQNameLevelView.h"
#include "LQSexAgeButton.h"
#include "LQSexAgeStarView.h"
#include "LQUserHeaderView.h"
#include "Label.h"
#include "Settings.h"
#include "Snapshot.h"
#include "SnapshotSupport.h"

#include <QDir>
#include <QFile>
#include <cmath>

namespace
{

// The stand-in's level table in the shared store, plus one entry of ours.
void loadLevelTable()
{
    // Starts from an empty store, because the store is shared by the whole process and could still
    // hold what another test put there.
    LQCacheDataShare::resetShareStore();
    QFile file(lqtest::standinDataDir() + "/config/level.json");
    // A fatal assertion leaves only this function, but gtest then skips the test body, since SetUp
    // makes the call. No test runs against a missing table.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    LQModelArray entries;
    for (const QVariant &entry :
        QJsonDocument::fromJson(file.readAll()).object().toVariantMap().value("data").toList())
        entries.append(LQBaseModel::initWithJsonDict<LQLevelDataModel>(entry));
    // Level 99 carries white, the colour the name view passes over for the caller's default. The
    // colour test needs such an entry at a known level.
    entries.append(LQBaseModel::initWithJsonDict<LQLevelDataModel>(QVariantMap {
        { "lid", "99" }, { "level", "99" }, { "color", "ffffff" }, { "icon", "level/99.png" } }));
    LQCacheDataShare::shareStore()->setLevelModelArray(entries);
}

// Compares levels as text and takes the first match. The table stores bare hex digits, so "#" is
// put in front to let QColor parse them. An unknown level gives an empty string, from which QColor
// makes an invalid colour.
QString levelColour(const QString &level)
{
    for (const LQModelPtr &entry : LQCacheDataShare::shareStore()->levelModelArray()) {
        if (entry->valueForKey("level").toString() == level)
            return "#" + entry->valueForKey("color").toString();
    }
    return {};
}

// Gives each test a filled level table and an image base on the local service, so that relative
// keys such as "face/h.jpg" can be loaded. Views read both through shared objects, which is why
// they are set up before a test creates its first view.
class LQLevelBadgesTest : public webimagetest::LoaderTest
{
protected:
    void SetUp() override
    {
        // The base class goes first, as the service's address is read right after it.
        LoaderTest::SetUp();
        savedImageBase = platform::Settings::shared().value("image-base");
        platform::Settings::shared().set("image-base", service.httpBase() + "comm");
        loadLevelTable();
    }
    // Undoes SetUp in reverse order. The settings object outlives the test, so without the saved
    // value the next test would look for images at this one's address.
    void TearDown() override
    {
        platform::Settings::shared().set("image-base", savedImageBase);
        LQCacheDataShare::resetShareStore();
        LoaderTest::TearDown();
    }
    QString savedImageBase;
};

// The table's colour wins unless it is white, then the caller's default is used, and white when
// that default is invalid. A level missing from the table goes straight to the default.
TEST_F(LQLevelBadgesTest, NameColourComesFromTheLevelTable)
{
    auto view = std::make_shared<LQNameLevelView>(QRectF(0, 0, 200, 20));
    const struct {
        QString level;
        QColor defaultColour;
        QColor expected;
        unsigned type;
    } cases[] = {
        { "29", Qt::black, QColor(levelColour("29")), LQNameLevelView::Icon },
        { "99", Qt::black, Qt::black, LQNameLevelView::Icon }, // "ffffff": no colour of its own
        { "99", QColor(), Qt::white, LQNameLevelView::Icon }, // no default: white
        { "1234", Qt::green, Qt::green, LQNameLevelView::None }, // not in the table: no badge
    };
    // One view serves all cases, so each call must also replace the colour and the badge left by
    // the case before.
    for (const auto &c : cases) {
        view->setDataWithName("Nick", c.level, c.defaultColour);
        EXPECT_EQ(view->textColor(), c.expected) << c.level.toStdString();
        EXPECT_EQ(view->nameLabel()->textColor(), c.expected) << c.level.toStdString();
        EXPECT_EQ(view->levelType(), c.type) << c.level.toStdString();
    }
    // Speaks of the last case, level 1234, the one without a badge. Another case put after it
    // would break this check.
    EXPECT_EQ(view->levelButton()->height(), 0) << "no badge takes no room";

    // A null level keeps the entry looked up last.
    view->setDataWithName("Nick", "29", QColor());
    // Black is offered as the default but must lose to the kept entry's colour.
    view->setDataWithName("Other", QString(), Qt::black);
    EXPECT_EQ(view->textColor(), QColor(levelColour("29")));
}

// Over a blurred head picture, light or dark, a name of every level's colour
// reads against what lies under it, measured from the drawn pixels: the
// name's veil over the picture, drawn without the name.
TEST_F(LQLevelBadgesTest, ANameOnAPictureReadsInEveryLevelsColour)
{
    // Runs from white over middle tones to black, so that a level colour meets a ground near its
    // own brightness. Level 99 takes the white default below and so lands on a white picture,
    // where only the veil can make it readable.
    const QColor pictures[] = { Qt::white, QColor("#E8E0D8"), QColor("#9E9E9E"), QColor("#2196F3"),
        QColor("#303030"), Qt::black };
    QStringList levels;
    for (const LQModelPtr &entry : LQCacheDataShare::shareStore()->levelModelArray())
        levels << entry->valueForKey("level").toString();
    // With an almost empty table the loops below would pass without having tried much.
    ASSERT_GE(levels.size(), 10);
    auto ground = std::make_shared<ui::View>(QRectF(0, 0, 250, 40));
    auto name = std::make_shared<LQNameLevelView>(QRectF(0, 10, 250, 22));
    name->setAlignment(LQNameLevelView::Center);
    name->setFontsize(16);
    name->setOnPicture(true);
    ground->addSubview(name);
    constexpr qreal kScale = 2;
    for (const QColor &picture : pictures) {
        ground->setBackgroundColor(picture);
        for (const QString &level : levels) {
            // The null third argument is the badge's number. It leaves the view without a badge,
            // so only the label has to be measured.
            name->setDataWithName(QStringLiteral("小明Lv"), level, QString(), Qt::white);
            ui::Label &label = *name->nameLabel();
            // The label is hidden for one snapshot, so the pixels show the picture and the veil
            // without the glyphs. It is shown again at once because the next level reuses the
            // view.
            label.setHidden(true);
            const QImage under = ui::snapshot(*ground, kScale);
            label.setHidden(false);
            // The label's place is in points of the ground view, while the snapshot has two pixels
            // to a point, so a top edge at point 12 starts at pixel row 24. Taking one point off
            // the right and bottom keeps rounding from bringing in pixels beside the label.
            const QRect text = (label.convertRectTo(label.bounds(), ground.get()).toRect())
                                   .adjusted(0, 0, -1, -1);
            // The worst pixel decides, so a name that reads well on average but sinks into one
            // patch still fails.
            double least = 100;
            for (int y = int(text.top() * kScale); y < int(text.bottom() * kScale); ++y) {
                for (int x = int(text.left() * kScale); x < int(text.right() * kScale); ++x)
                    least = std::min(
                        least, lqtest::contrast(label.textColor(), under.pixelColor(x, y)));
            }
            EXPECT_GE(least, 4.5) << "level " << level.toStdString() << " ("
                                  << label.textColor().name().toStdString() << ") on "
                                  << picture.name().toStdString();
        }
    }
    name->setDataWithName(QStringLiteral("小明Lv"), "1", QString(), Qt::white);
    ground->setBackgroundColor(QColor("#E8E0D8"));
    lqtest::saveSnapshot(ui::snapshot(*ground, kScale), "name-on-light-picture");
}

// The same view goes from no badge to a number and then to an icon, which also shows that each
// kind clears what the former one left, such as the title.
TEST_F(LQLevelBadgesTest, NumberBadgeAndIconBadgeTakeTheirShareOfTheNameHeight)
{
    auto view = std::make_shared<LQNameLevelView>(QRectF(0, 0, 200, 30));
    view->setDataWithName("Nick", "9", QString(), QColor());
    EXPECT_EQ(view->levelType(), LQNameLevelView::None) << "an empty number shows no badge";

    // The second text is the level and the third the number on the badge, so the title is "5"
    // although the level is 9.
    view->setDataWithName("Nick", "9", "5", QColor());
    const qreal nameHeight = view->nameLabel()->height();
    EXPECT_EQ(view->levelType(), LQNameLevelView::Number);
    EXPECT_EQ(view->levelButton()->title(), "5");
    EXPECT_EQ(view->levelButton()->backgroundColor(), QColor("#fdd061"));
    // A name 22 high would give 17.6 and so a badge 18 high. The cast to float drops the last
    // digits of the double, so that a product a hair above a whole number is not raised by one.
    EXPECT_EQ(view->levelButton()->height(), std::ceil(float(0.8 * nameHeight)));
    EXPECT_EQ(view->levelButton()->cornerRadius(), view->levelButton()->height() / 2);

    view->setDataWithName("Nick", "9", QColor());
    // The icon badge takes the larger share and is not rounded up: a name 22 high would give 18.7.
    EXPECT_DOUBLE_EQ(view->levelButton()->height(), 0.85 * nameHeight);
    EXPECT_TRUE(view->levelButton()->title().isEmpty());

    // The placement changes only with a layout, hence the forced one in each round. Values 0 to 2
    // report themselves, while 3 reports -1.
    for (unsigned alignment : { 0u, 1u, 2u, 3u }) {
        view->setAlignment(alignment);
        view->layoutIfNeeded();
        EXPECT_EQ(view->activePlacement(), alignment < 3 ? int(alignment) : -1);
    }
    view->setAlignment(LQNameLevelView::Trailing);
    view->layoutIfNeeded();
    // With trailing alignment the badge, not the name, ends at the view's right edge, 200.
    EXPECT_NEAR(view->levelButton()->frame().right(), 200, 0.01);
}

TEST_F(LQLevelBadgesTest, ANameFilledBeforeItsViewHasAWidthIsNotCutLater)
{
    auto view = std::make_shared<LQNameLevelView>();
    view->setAlignment(LQNameLevelView::Center);
    // The data arrives while the view is still zero wide and the frame comes after it, so the
    // layout has to size the label anew. A width worked out here and kept would cut the name.
    view->setDataWithName("Nickname", "9", "12", QColor());
    view->setFrame(QRectF(0, 0, 250, 30));
    view->layoutIfNeeded();
    const QRectF name = view->nameLabel()->frame();
    // Half a point of tolerance leaves room for rounding the label to whole pixels.
    EXPECT_NEAR(name.width(), view->nameLabel()->sizeThatFits({}).width(), 0.5);
    EXPECT_GE(view->levelButton()->frame().left(), name.right())
        << "the badge stands after the name";
}

TEST_F(LQLevelBadgesTest, HeadImageRingTakesTheLevelColourAndIcon)
{
    auto header = std::make_shared<LQUserHeaderView>(QRectF(0, 0, 60, 60));
    header->layoutIfNeeded();
    EXPECT_NEAR(header->levelImageView()->width(), 20, 0.01);
    // The ring is the part of the background view that the button leaves free: 6 less in width is
    // 3 on each side.
    EXPECT_EQ(header->headerButton()->width(), header->bgView()->width() - 6);

    header->setHeaderImageWithHeaderUrl("face/h.jpg", ui::Image(), "13");
    EXPECT_EQ(header->bgView()->backgroundColor(), QColor(levelColour("13")));
    EXPECT_FALSE(header->levelImageView()->isHidden());
    EXPECT_TRUE(header->levelImageView()->image().isNull()) << "blank until the icon arrives";
    // The icon comes from the service, so it can be checked only after the event loop has run. The
    // ring's colour comes from the table and is there at once.
    ASSERT_TRUE(lqtest::waitUntil([&] { return !header->levelImageView()->image().isNull(); }));

    // An unknown level must also take away what level 13 left: the ring turns white and the icon
    // is hidden.
    header->setHeaderImageWithHeaderUrl("face/h.jpg", ui::Image(), "1234");
    EXPECT_EQ(header->bgView()->backgroundColor(), QColor(Qt::white));
    EXPECT_TRUE(header->levelImageView()->isHidden());

    header->setHeaderImageWithHeaderUrl("face/h.jpg", ui::Image(), "13");
    header->setBorder(1);
    // A scale of zero does not shrink the icon to nothing; it keeps the size of 20. The border of
    // 1 does take effect, and the button is now 2 narrower than the ring.
    header->setLevelScale(0);
    header->layoutIfNeeded();
    EXPECT_EQ(header->headerButton()->width(), header->bgView()->width() - 2);
    EXPECT_NEAR(header->levelImageView()->width(), 20, 0.01);

    // The reset brings back the default head image and drops the icon but leaves the ring's
    // colour, so level 13 still shows there.
    header->resetHeaderView();
    EXPECT_EQ(header->headerButton()->image(), ui::Image::named("icon_vevozev_default"));
    EXPECT_TRUE(header->levelImageView()->image().isNull());
    EXPECT_EQ(header->bgView()->backgroundColor(), QColor(levelColour("13")));
}

TEST_F(LQLevelBadgesTest, SexAgeBadgesBySexAgeAndConstellation)
{
    auto pair = std::make_shared<LQSexAgeStarView>(QRectF(0, 0, 150, 30));
    pair->setDataWithSex(1, 25, "天秤座");
    EXPECT_EQ(pair->sexAgeButton()->image(), ui::Image::named("common_iocn_sex_boy"));
    EXPECT_EQ(
        pair->sexAgeButton()->backgroundImage(), ui::Image::named("common_sex_background_blue"));
    EXPECT_EQ(pair->sexAgeButton()->title(), " 25");
    // The two badges stand 3 apart inside an inner view, and that view is what gets centred in
    // height: 15 is half of 30.
    EXPECT_EQ(pair->starButton()->frame().left(), pair->sexAgeButton()->frame().right() + 3);
    EXPECT_NEAR(pair->view()->frame().center().y(), 15, 0.01);
    EXPECT_EQ(pair->view()->frame().left(), 0);

    // Age 0 drops the text and leaves a badge 15 wide with the icon alone; a null constellation
    // hides the second badge.
    pair->setDataWithSex(2, 0, QString());
    EXPECT_EQ(pair->sexAgeButton()->image(), ui::Image::named("common_iocn_sex_girl"));
    EXPECT_EQ(pair->sexAgeButton()->width(), 15);
    EXPECT_TRUE(pair->starButton()->isHidden());
    EXPECT_EQ(pair->view()->width(), pair->starButton()->frame().right())
        << "a hidden badge still counts";

    pair->setAlignCenter(true);
    pair->layoutIfNeeded();
    // The middle of the 150 wide view. As the hidden badge counts in the inner view's width, the
    // visible one stands a little left of it.
    EXPECT_NEAR(pair->view()->frame().center().x(), 75, 0.01);

    LQSexAgeButton alone;
    // On its own the button shows the boy for 2, while the pair shows the girl for 2, so a sex
    // value cannot be passed from one class to the other unchanged.
    alone.setDataWithSex(2, 0);
    EXPECT_EQ(alone.image(), ui::Image::named("common_iocn_sex_boy"));
    EXPECT_TRUE(alone.title().isEmpty());
}

TEST_F(LQLevelBadgesTest, GradeRowCountsCrownsDiamondsAndStars)
{
    LQGradeView grade(QRectF(0, 0, 200, 20));
    const struct {
        qint64 level;
        // A star counts 1, a diamond 4 and a crown 16, with the larger ones taken first. So 37 is
        // 2 x 16 + 1 x 4 + 1, and 15 is 3 x 4 + 3.
        int crowns, diamonds, stars;
    } cases[] = { { 0, 0, 0, 0 }, { 16, 1, 0, 0 }, { 15, 0, 3, 3 }, { 37, 2, 1, 1 } };
    for (const auto &c : cases) {
        grade.setLevel(c.level);
        const QStringList names = grade.iconNames();
        EXPECT_EQ(names.count("icon_level_crown"), c.crowns) << c.level;
        EXPECT_EQ(names.count("icon_level_diamond"), c.diamonds) << c.level;
        EXPECT_EQ(names.count("icon_level_star"), c.stars) << c.level;
        // One subview for the "LV." button, which comes first, and one for each icon. The view is
        // reused, so icons left from the former level would show up as a surplus here.
        EXPECT_EQ(int(grade.subviews().size()), 1 + names.size()) << c.level;
        EXPECT_EQ(static_cast<ui::Button *>(grade.subviews().front().get())->title(),
            QString("LV.%1").arg(c.level));
    }
}

// Names as hostile users store them: an override that turns the text around
// it, control characters, a tower of combining marks, a right-to-left name
// with digits. Each is drawn as it reads, on its own line.
TEST_F(LQLevelBadgesTest, HostileNamesAreDrawnAsTheyRead)
{
    const QString zalgo = QStringLiteral("Zalgo") + QString(60, QChar(0x0306));
    const struct {
        QString stored;
        QString shown;
    } cases[] = {
        { QString::fromUtf16(u"\u202Eexe.gnp\u202C admin"), QStringLiteral("exe.gnp admin") },
        { QStringLiteral("bell") + QChar(7) + QStringLiteral("\ttab"), QStringLiteral("belltab") },
        { zalgo, QStringLiteral("Zalgo") + QString(3, QChar(0x0306)) },
        { QString::fromUtf16(u"\u0633\u0627\u0631\u0629 99"),
            QChar(0x2068) + QString::fromUtf16(u"\u0633\u0627\u0631\u0629 99") + QChar(0x2069) },
    };
    auto sheet = std::make_shared<ui::View>(QRectF(0, 0, 375, 40.0 * std::size(cases)));
    sheet->setBackgroundColor(Qt::white);
    qreal y = 10;
    for (const auto &c : cases) {
        auto name = std::make_shared<LQNameLevelView>(QRectF(20, y, 330, 20));
        name->setDataWithName(c.stored, QString(), QString(), Qt::black);
        EXPECT_EQ(name->nameLabel()->text(), c.shown) << c.stored.toStdString();
        sheet->addSubview(name);
        y += 40;
    }
    // The format without alpha makes a white pixel compare equal to qRgb(255, 255, 255), whose
    // alpha is full.
    const QImage image = ui::snapshot(*sheet).convertToFormat(QImage::Format_RGB32);
    lqtest::saveSnapshot(image, "hostile-names");
    // Nothing of the marks' tower climbs into the line above its own.
    const qreal scale = image.devicePixelRatio();
    // The marked name is the third, so its band starts at 2 x 40 = 80 and its view at 90. Points
    // 80 to 88 must stay white; at a scale of 2 these are pixel rows 160 to 175.
    for (int row = int(40 * 2 * scale); row < int((40 * 2 + 8) * scale); ++row) {
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(image.pixel(x, row), qRgb(255, 255, 255)) << "ink at row " << row;
    }
}

TEST_F(LQLevelBadgesTest, SnapshotOfBadgesForSeveralLevels)
{
    auto sheet = std::make_shared<ui::View>(QRectF(0, 0, 375, 430));
    sheet->setBackgroundColor(QColor("#F4F4F4"));
    std::vector<std::shared_ptr<LQUserHeaderView>> headers;
    std::vector<std::shared_ptr<LQNameLevelView>> names;
    const QStringList levels { "1", "9", "13", "21", "29", "37" };
    qreal y = 10;
    int row = 0;
    for (const QString &level : levels) {
        auto header = std::make_shared<LQUserHeaderView>(QRectF(10, y, 50, 50));
        header->setHeaderImageWithHeaderUrl(
            "face/user" + level + ".jpg", ui::Image::named("icon_vevozev_default"), level);
        sheet->addSubview(header);
        headers.push_back(header);
        auto name = std::make_shared<LQNameLevelView>(QRectF(70, y + 2, 180, 20));
        name->setDataWithName(QStringLiteral("主播%1号").arg(level), level, Qt::black);
        sheet->addSubview(name);
        names.push_back(name);
        auto number = std::make_shared<LQNameLevelView>(QRectF(255, y + 2, 110, 20));
        number->setDataWithName(QStringLiteral("Lv"), level, level, Qt::black);
        // The number views are not kept in the list below, since they show a number and have no
        // icon to wait for.
        sheet->addSubview(number);
        auto sexAge = std::make_shared<LQSexAgeStarView>(QRectF(70, y + 26, 140, 18));
        // Sex alternates between 0 and 1, ages go up from 18 in steps of 3, and the third row goes
        // without a constellation.
        sexAge->setDataWithSex(
            row % 2, 18 + row * 3, row == 2 ? QString() : QStringLiteral("双子座"));
        sheet->addSubview(sexAge);
        auto grade = std::make_shared<LQGradeView>(QRectF(215, y + 26, 155, 20));
        grade->setLevel(level.toLongLong());
        sheet->addSubview(grade);
        y += 60;
        ++row;
    }
    auto noAge = std::make_shared<LQSexAgeStarView>(QRectF(70, y, 180, 18));
    noAge->setDataWithSex(0, 0, QString());
    sheet->addSubview(noAge);
    ASSERT_TRUE(lqtest::waitUntil([&] {
        for (const auto &header : headers) {
            // The head image starts with a placeholder, so a test for null would pass too early.
            // The size of 160 by 160 tells the loaded picture from it.
            if (header->levelImageView()->image().isNull()
                || header->headerButton()->image().bitmap().size() != QSize(160, 160))
                return false;
        }
        for (const auto &name : names) {
            if (name->levelButton()->image().isNull())
                return false;
        }
        return true;
    }));
    lqtest::saveSnapshot(ui::snapshot(*sheet), "level-badges");

    // The ring around the 29's head image shows its level colour.
    const QImage image = ui::snapshot(*sheet);
    const qreal scale = image.devicePixelRatio();
    // Level 29 is the fifth row, so its header starts at 10 + 4 x 60 = 250. The point lies in the
    // middle of the 50 wide header and 1.5 down, half way into a ring 3 wide.
    const QPoint ringTop(int((10 + 25) * scale), int((10 + 4 * 60 + 1.5) * scale));
    // QColor's name has lower-case digits, so this comparison needs the table's colour in lower
    // case too.
    EXPECT_EQ(QColor(image.pixel(ringTop)).name(), levelColour("29"));
}

} // namespace
