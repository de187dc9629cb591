/*
 * Checks how colour, font and image markup in a text becomes an attributed string, and how hex
 * colours are read. The markup tests compare the plain text left after the tags are taken out,
 * then look at the attributes character by character. The last test covers the helpers that colour
 * by index ranges and find where marks stand in a text. Indexes count from 0 in the finished text,
 * not in the markup.
 */
#include "TestSupport.h"

#include "Font.h"
#include "LQColor.h"
#include "LQRichTextMarkup.h"

#include <QFontMetricsF>

namespace
{

const QColor kOrange = QColor(255, 102, 0);

TEST(LQColorTest, ReadsSixHexDigitsOrGivesClear)
{
    // The prefix may be "#", "0X" or both, letters may be in either case and spaces around the
    // digits are dropped, so all five texts give the same orange.
    for (const QString text : { "#ff6600", "0XFF6600", "ff6600", " FF6600 ", "0X#ff6600" })
        EXPECT_EQ(LQColor::colorWithHex(text), kOrange) << text.toStdString();
    // Three, none, eight and seven digits: a count other than six gives a colour with alpha 0.
    // Callers see no error, only something invisible.
    for (const QString text : { "#f60", "", "#ff660080", "ff66001" })
        EXPECT_EQ(LQColor::colorWithHex(text).alpha(), 0) << text.toStdString();
    // QColor keeps its alpha as an integer, so 0.28 does not read back exactly and needs a
    // tolerance.
    EXPECT_NEAR(LQColor::colorWithHex("#ff6600", 0.28).alphaF(), 0.28, 0.01);
}

class RichTextTest : public lqtest::ClockTest
{
};

TEST_F(RichTextTest, ColourMarkupColoursOnlyTheTaggedText)
{
    struct Case {
        QString markup;
        QString plain;
        // They count in the plain text: "12/6" has its colour on 0 and 1, the two characters that
        // stood between the tags.
        QList<int> coloured; // indexes that carry a colour
    } cases[] = {
        { "[color=#FF6600]12[/color]/6", "12/6", { 0, 1 } },
        { "a[color=#FF6600]b[/color]c[COLOR=00FF00]d[/COLOR]", "abcd", { 1, 3 } },
        { "[color=#F60]x[/color]", "[color=#F60]x[/color]", {} }, // three digits: stays as typed
        { "[color=#FF6600][/color]", "[color=#FF6600][/color]", {} }, // empty content
        { "[color=#FF6600]open", "[color=#FF6600]open", {} }, // no closing tag
    };
    for (const auto &c : cases) {
        const auto styled = LQRichTextMarkup::richColorTextWithSting(c.markup);
        ASSERT_TRUE(styled) << c.markup.toStdString();
        EXPECT_EQ(styled->string(), c.plain);
        // Looks at each character, so a colour that spills over to the text beside a tag fails
        // too.
        for (int i = 0; i < styled->length(); ++i)
            EXPECT_EQ(bool(styled->attributesAt(i).foregroundColor), c.coloured.contains(i))
                << c.markup.toStdString() << " at " << i;
    }
}

TEST_F(RichTextTest, NestedColourTagsEndWithTheInnerColour)
{
    // Both pairs of tags vanish from the text, but red does not come back after the inner closing
    // tag: c stays green like b.
    const auto styled = LQRichTextMarkup::richColorTextWithSting(
        "[color=#FF0000]a[color=#00FF00]b[/color]c[/color]");
    ASSERT_TRUE(styled);
    EXPECT_EQ(styled->string(), "abc");
    EXPECT_EQ(styled->attributesAt(0).foregroundColor, QColor(Qt::red));
    EXPECT_EQ(styled->attributesAt(1).foregroundColor, QColor(Qt::green));
    EXPECT_EQ(styled->attributesAt(2).foregroundColor, QColor(Qt::green));
}

TEST_F(RichTextTest, FontAndImageMarkupAndEmptyTexts)
{
    const auto sized = LQRichTextMarkup::richFontTextWithSting("x[font=20]big[/font]");
    ASSERT_TRUE(sized);
    EXPECT_EQ(sized->string(), "xbig");
    EXPECT_NEAR(ui::Font::pointSize(*sized->attributesAt(1).font), 20, 0.01);
    // The doubled equals sign does not stop the tag from setting a font; the size just comes out
    // below one point.
    const auto zero = LQRichTextMarkup::richFontTextWithSting("[font==12]z[/font]");
    ASSERT_TRUE(zero);
    EXPECT_LT(ui::Font::pointSize(*zero->attributesAt(0).font), 1);

    const QFont font = ui::Font::system(20);
    const auto pictured
        = LQRichTextMarkup::richImageTextWithSting("a[image]tabImage[/image]b", font);
    ASSERT_TRUE(pictured);
    // The image takes the place of its whole tag as one character, so a, image and b make 3, and
    // the attachment sits at index 1.
    EXPECT_EQ(pictured->length(), 3);
    const auto attachment = pictured->attributesAt(1).attachment;
    ASSERT_TRUE(attachment);
    const qreal lineHeight = QFontMetricsF(font, ui::Font::layoutDevice()).height();
    EXPECT_NEAR(attachment->bounds.width(), 0.9 * lineHeight, 1e-6);
    EXPECT_NEAR(attachment->bounds.y(), -0.15 * lineHeight, 1e-6);

    // An empty text gives no string at all, and the failure is logged.
    EXPECT_FALSE(LQRichTextMarkup::richColorTextWithSting(""));
    EXPECT_TRUE(logLines.join("\n").contains(QStringLiteral("转换富颜色文本失败")));
}

TEST_F(RichTextTest, RangesAndLocations)
{
    // Both ends of a range are included: "1-3" colours indexes 1, 2 and 3 of "hello", and 0 and 4
    // stay plain.
    const auto one = LQRichTextMarkup::attributedStringWithString("hello", "1-3", "#FF6600");
    ASSERT_TRUE(one);
    EXPECT_FALSE(one->attributesAt(0).foregroundColor);
    EXPECT_EQ(one->attributesAt(3).foregroundColor, kOrange);
    EXPECT_FALSE(one->attributesAt(4).foregroundColor);
    // A mark that is not exactly two numbers still gives back the text, only without colour.
    for (const QString mark : { "2", "1-2-3" }) {
        const auto none = LQRichTextMarkup::attributedStringWithString("hello", mark, "#FF6600");
        EXPECT_FALSE(none->attributesAt(2).foregroundColor) << mark.toStdString();
    }
    const auto single = LQRichTextMarkup::attributedStringWithString("hello", "2-2", "#FF6600");
    EXPECT_TRUE(single->attributesAt(2).foregroundColor);
    EXPECT_FALSE(single->attributesAt(3).foregroundColor);

    // The bar separates the marks to look for, and the result lists where they stand: the up arrow
    // at 1, the down arrow at 3.
    EXPECT_EQ(*LQRichTextMarkup::locationOfString(QStringLiteral("a↑b↓"), QStringLiteral("↑|↓")),
        QList<int>({ 1, 3 }));
    EXPECT_FALSE(LQRichTextMarkup::locationOfString("abc", ""));

    // Each digit equals its own index, which makes the ranges below easy to follow.
    ui::AttributedString text(QStringLiteral("0123456789"));
    LQRichTextMarkup::changeTextColorWithRanges(text, { "0-1", "8-12", "4-4" }, { "#FF6600" });
    EXPECT_FALSE(text.attributesAt(0).foregroundColor); // counts differ: nothing
    // With equal counts, each range takes the colour at its own position. "8-12" runs past the
    // last index, 9, and is dropped whole instead of being cut to 8-9, while the ranges on either
    // side of it still apply.
    LQRichTextMarkup::changeTextColorWithRanges(
        text, { "0-1", "8-12", "4-4" }, { "#FF6600", "#FF6600", "#00FF00" });
    EXPECT_EQ(text.attributesAt(1).foregroundColor, kOrange);
    EXPECT_FALSE(text.attributesAt(9).foregroundColor); // past the end: skipped
    EXPECT_EQ(text.attributesAt(4).foregroundColor, QColor(Qt::green));
}

} // namespace
