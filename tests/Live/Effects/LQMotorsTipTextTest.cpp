/*
 * Checks how a tip dictionary, made of a message, marks and colours, becomes attributed text.
 * tipContext() supplies three levels, one cached icon and a list that collects the icon keys asked
 * for, while show() flattens the result into two strings, one of characters and one of colours, so
 * that a whole case compares as plain text. The table test sends each JSON tip through both
 * helpers with a fresh list; the test after it measures the picture put in place of a level tag.
 */
#include "LQMotorsTipText.h"
#include "LQLevelDataModel.h"
#include "TestSupport.h"

#include <QJsonDocument>

namespace
{

const QColor kLevel12Colour(0x33, 0xcc, 0x99);

// The returned context keeps the pointer in its missingLevelIcon handler, so the list has to
// outlive the context.
LQMotorsTipContext tipContext(QStringList *missing)
{
    auto level = [](const QString &colour, const QString &icon) {
        auto entry = std::make_shared<LQLevelDataModel>();
        entry->color = colour;
        entry->icon = icon;
        return entry;
    };
    LQMotorsTipContext context;
    // Level 12 has a colour and a cached icon, level 3 has the colour 000000, and level 7 has a
    // usable colour but no cached icon. Levels 0 and 99 of the table below have no entry.
    context.levels.insert("12", level("33cc99", "level/12.png"));
    context.levels.insert("3", level("000000", "level/3.png"));
    context.levels.insert("7", level("0000ff", "level/7.png"));
    context.cachedLevelIcon = [](const QString &key) {
        if (key != QLatin1String("level/12.png"))
            return ui::Image();
        // At scale 2 these 36 by 24 pixels measure 18 by 12 points.
        QImage bitmap(36, 24, QImage::Format_ARGB32);
        bitmap.fill(Qt::yellow);
        return ui::Image(bitmap, 2);
    };
    context.missingLevelIcon = [missing](const QString &key) { *missing << key; };
    return context;
}

// The text with "@" for a picture, and the colour of each UTF-16 unit as
// one letter: W white, R red, G green, L level 12, B blue, - anything else.
struct Shown {
    QString text;
    QString colours;
};

Shown show(const ui::AttributedString &text)
{
    Shown shown;
    for (int i = 0; i < text.length(); ++i) {
        const auto attributes = text.attributesAt(i);
        shown.text += attributes.attachment ? QChar('@') : text.string().at(i);
        // A unit without a foreground colour yields an invalid QColor, which equals none of the
        // named colours and so shows as "-".
        const QColor c = attributes.foregroundColor.value_or(QColor());
        shown.colours += c == Qt::white ? 'W'
            : c == Qt::red              ? 'R'
            : c == Qt::green            ? 'G'
            : c == kLevel12Colour       ? 'L'
            : c == Qt::blue             ? 'B'
                                        : '-';
    }
    return shown;
}

TEST(MotorsTipTextTest, TableOfTips)
{
    struct Case {
        const char *name;
        const char *tipJson;
        const char *text;
        const char *colours;
        // Icon keys the tip has to ask for, in order; an empty list means that no fetch may be
        // requested.
        QStringList missing;
    };
    // Marks are inclusive ranges counted in the original msg. In "AB#LV:12#CD#LV:12#" the mark
    // 9-10 covers CD only while the first seven-unit tag is still counted; once that tag is a
    // single picture, CD stands at 3-4. The row of malformed marks has six colours for its six
    // marks, so none of them is skipped merely for lack of a colour.
    const Case cases[] = {
        { "tag behind a mark becomes the icon",
            R"({"msg":"ABCD#LV:12#来了","mark":["0-3"],"color":["ff0000"]})", "ABCD@来了",
            "LLLL-WW", {} },
        { "lower-case tag", R"({"msg":"ABCD#lv:12#来了","mark":["0-3"],"color":["#FF0000"]})",
            "ABCD@来了", "LLLL-WW", {} },
        { "tag after a space stays", R"({"msg":"ABCD #LV:12#","mark":["0-3"],"color":["ff0000"]})",
            "ABCD #LV:12#", "RRRRWWWWWWWW", {} },
        { "level 0 only loses its tag",
            R"({"msg":"ABCD#LV:0#x","mark":["0-3"],"color":["ff0000"]})", "ABCDx", "RRRRW", {} },
        { "unknown level only loses its tag",
            R"({"msg":"AB#LV:99#x","mark":["0-1"],"color":["ff0000"]})", "ABx", "RRW", {} },
        { "level colour 000000 whitens what was coloured so far",
            R"({"msg":"AB CD#LV:3#","mark":["0-1","3-4"],"color":["00ff00","ff0000"]})", "AB CD",
            "GGWWW", { "level/3.png" } },
        { "two marks, each with its tag",
            R"({"msg":"AB#LV:12#CD#LV:12#","mark":["0-1","9-10"],"color":["ff0000","ff0000"]})",
            "AB@CD@", "LL-LL-", {} },
        { "icon not cached yet: colour only, icon fetched",
            R"({"msg":"AB#LV:7#","mark":["0-1"],"color":["ff0000"]})", "AB", "BB",
            { "level/7.png" } },
        { "msg that is not text", R"({"msg":5,"mark":["0-0"],"color":["ff0000"]})", "", "", {} },
        { "missing msg", R"({"mark":["0-0"],"color":["ff0000"]})", "", "", {} },
        { "malformed marks are skipped",
            R"({"msg":"ABCD#LV:12#","mark":["a-b","3","0-99","2-1","-1-2",3],"color":["ff0000","ff0000","ff0000","ff0000","ff0000","ff0000"]})",
            "ABCD#LV:12#", "WWWWWWWWWWW", {} },
        { "a mark without a colour is skipped",
            R"({"msg":"ABCD#LV:12#","mark":["0-1","0-3"],"color":["00ff00"]})", "ABCD#LV:12#",
            "GGWWWWWWWWW", {} },
        { "a tag at the very end of the text",
            R"({"msg":"AB#LV:12#","mark":["0-1"],"color":["ff0000"]})", "AB@", "LL-", {} },
    };
    for (const auto &c : cases) {
        QStringList missing;
        const QVariantMap tip = QJsonDocument::fromJson(c.tipJson).toVariant().toMap();
        const auto text = LQMotorsTipText::attributedContentForTipDict(tip, tipContext(&missing));
        const Shown shown = show(text);
        EXPECT_EQ(shown.text, QString::fromUtf8(c.text)) << c.name;
        EXPECT_EQ(shown.colours, QString::fromUtf8(c.colours)) << c.name;
        EXPECT_EQ(missing, c.missing) << c.name;
        // Empty text has no unit 0 whose attributes could be read.
        if (!text.isEmpty()) {
            EXPECT_TRUE(text.attributesAt(0).shadow.has_value()) << c.name;
        }
    }
}

TEST(MotorsTipTextTest, LevelIconIsEighteenPointsWideOnItsAspect)
{
    QStringList missing;
    const auto text = LQMotorsTipText::attributedContentForTipDict(
        QJsonDocument::fromJson(R"({"msg":"A#LV:12#","mark":["0-0"],"color":["ff0000"]})")
            .toVariant()
            .toMap(),
        tipContext(&missing));
    // One letter and one picture, so the attachment is at index 1.
    ASSERT_EQ(text.length(), 2);
    const auto attachment = text.attributesAt(1).attachment;
    ASSERT_TRUE(attachment);
    // The height follows from the width by the bitmap's proportions: 18 * 24 / 36 = 12.
    EXPECT_EQ(attachment->bounds, QRectF(0, 0, 18, 12));
}

} // namespace
