/*
 * Checks how a chat line's model becomes a string of coloured text runs and pictures, and how that
 * string is measured for its row. A test builds a model from a map of raw fields, hands it to the
 * renderer with a render context, and compares the runs, flattened to short strings, with the
 * expected pieces. The context carries the level table, the pictures, the room's stored tip and a
 * callback for icons that are not cached, so a change to any of these shows up in the pieces or in
 * the fixture's list of missing keys.
 */
#include "LiveChatTestSupport.h"

#include "LQLiveChatRenderer.h"

using namespace livechattest;

namespace
{

// The runs of a rendered line: "text#rrggbb", "[newer]" or "[lv WxH]";
// neighbouring text of one colour reads as one piece.
QStringList describeRendered(const ui::AttributedString &text)
{
    QStringList pieces;
    QString lastColor;
    for (const auto &run : text.runs()) {
        if (run.attributes.attachment) {
            const QSizeF size = run.attributes.attachment->bounds.size();
            // The newer icon is told from a level icon by its width of 16.2 alone. Any other
            // picture prints its size: the 36x24 level icon at scale 2 reads as "[lv 18x12]".
            pieces << (qFuzzyCompare(size.width(), 16.2)
                    ? QStringLiteral("[newer]")
                    : QStringLiteral("[lv %1x%2]").arg(size.width()).arg(size.height()));
            // Forgetting the colour makes text after a picture start a new piece. Otherwise white
            // text on both sides of an icon would count as neighbours, and the second part would
            // be inserted into the icon's entry.
            lastColor.clear();
            continue;
        }
        // A run without a colour counts as transparent, and name() leaves out the alpha, so it
        // reads "#000000" just as black does. The "zz" case below expects exactly that.
        const QString color = run.attributes.foregroundColor.value_or(Qt::transparent).name();
        const QString piece = text.string().mid(run.start, run.length);
        // Text of the same colour slips in before the last piece's '#': "：hi" after "bob#ffffff"
        // gives "bob：hi#ffffff". The expected lists therefore do not depend on how many runs the
        // renderer makes.
        if (color == lastColor)
            pieces.last().insert(pieces.last().indexOf('#'), piece);
        else
            pieces << piece + color;
        lastColor = color;
    }
    return pieces;
}

RoomChatModel chatLine(const QVariantMap &fields)
{
    RoomChatModel model;
    model.setValueWithDict(fields);
    return model;
}

class LQLiveChatRendererTest : public LiveChatTest
{
protected:
    // The returned context holds a callback that captures the fixture, so it must not outlive the
    // test.
    LQLiveChatRenderContext context(bool iconsCached)
    {
        LQLiveChatRenderContext c;
        c.levels = LQCacheDataShare::shareStore()->levelModelDict();
        QImage newer(32, 32, QImage::Format_ARGB32_Premultiplied);
        newer.fill(Qt::yellow);
        c.newerIcon = ui::Image(newer, 2);
        // The key is ignored: one picture answers for whichever level is asked, or a null image
        // when the case says that icons are not cached.
        c.cachedLevelIcon = [iconsCached](const QString &) {
            QImage icon(36, 24, QImage::Format_ARGB32_Premultiplied);
            icon.fill(Qt::cyan);
            return iconsCached ? ui::Image(icon, 2) : ui::Image();
        };
        c.missingLevelIcon = [this](const QString &key) { missing << key; };
        return c;
    }
    // Fills up over the whole test, not per case, so a check after a loop sees the requests of all
    // its cases.
    QStringList missing;
};

TEST_F(LQLiveChatRendererTest, LinesRenderAsRunsColoursAndPictures)
{
    const QVariantList red { "ff0000" };
    // Marks are ranges with both ends included: "0-2" colours "abc" of "abcdef". Colours pair with
    // marks by position, skipped marks included. In the malformed list "3-4" is the fourth mark
    // and takes the fourth colour, 0000ff, while "1-2" is the sixth with five colours given and so
    // has no effect.
    struct Case {
        const char *name;
        QVariantMap fields;
        bool iconsCached;
        QStringList expected;
    } cases[] = {
        { "new user of level 0",
            { { "type", "1" }, { "nickname", "小新" }, { "level", "0" }, { "isnew", "1" },
                { "msg", "你好" } },
            true, { "小新#ffffff", "[newer]", "：你好#ffffff" } },
        { "level 12 in black shows white, icon cached",
            { { "type", "1" }, { "nickname", "大佬" }, { "level", "12" }, { "msg", "hi" } }, true,
            { "大佬#ffffff", "[lv 18x12]", "：hi#ffffff" } },
        { "level 7 without its icon",
            { { "type", "1" }, { "nickname", "ann" }, { "level", "7" }, { "msg", "hi" } }, false,
            { "ann#00ff00", "：hi#ffffff" } },
        { "level the table lacks",
            { { "type", "1" }, { "nickname", "bob" }, { "level", "9" }, { "msg", "hi" } }, true,
            { "bob：hi#ffffff" } },
        { "host tip", { { "type", "-19996" }, { "nickname", "主播" }, { "msg", "欢迎" } }, true,
            { "主播：欢迎#ffffff" } },
        { "system row: text alone", { { "type", "12" }, { "nickname", "x" }, { "msg", "系统" } },
            true, { "系统#ffffff" } },
        { "arrival: marker behind a mark takes the level's colour and icon",
            { { "type", "-19997" }, { "msg", "abc#LV:7#def" }, { "mark", QVariantList { "0-2" } },
                { "color", red } },
            true, { "abc#00ff00", "[lv 18x12]", "def#ffffff" } },
        { "arrival: marker of a level the table lacks is removed",
            { { "type", "-19997" }, { "msg", "abc#lv:8#def" }, { "mark", QVariantList { "0-2" } },
                { "color", red } },
            true, { "abc#ff0000", "def#ffffff" } },
        { "arrival: marker not behind a mark stays",
            { { "type", "-19997" }, { "msg", "ab #LV:7#" } }, true, { "ab #LV:7##ffffff" } },
        { "arrival: new-user icon without marks",
            { { "type", "-19997" }, { "msg", "abc" }, { "imgMark", QVariantList { 0 } },
                { "imgType", QVariantList { "newer" } } },
            true, { "[newer]", "abc#ffffff" } },
        { "arrival: icon before the first mark's end is not drawn",
            { { "type", "-19997" }, { "msg", "abcdef" }, { "mark", QVariantList { "0-2" } },
                { "color", red }, { "imgMark", QVariantList { 1 } },
                { "imgType", QVariantList { "newer" } } },
            true, { "abc#ff0000", "def#ffffff" } },
        { "arrival: icon at a mark's end",
            { { "type", "-19997" }, { "msg", "abcdef" }, { "mark", QVariantList { "0-2" } },
                { "color", red }, { "imgMark", QVariantList { 3 } },
                { "imgType", QVariantList { "newer" } } },
            true, { "abc#ff0000", "[newer]", "def#ffffff" } },
        { "malformed marks are skipped, the good one keeps its place",
            { { "type", "-19997" }, { "msg", "abcdef" },
                { "mark", QVariantList { "x-2", "5-3", "0-99", "3-4", "-1-2", "1-2" } },
                { "color", QVariantList { "ff0000", "ff0000", "ff0000", "0000ff", "ff0000" } } },
            true, { "abc#ffffff", "de#0000ff", "f#ffffff" } },
        { "an image mark past the text is skipped",
            { { "type", "-19997" }, { "msg", "abc" }, { "imgMark", QVariantList { 99, -1, "x" } },
                { "imgType", QVariantList { "newer", "newer", "newer" } } },
            true, { "abc#ffffff" } },
        { "a mark's colour that is no colour is clear",
            { { "type", "-19997" }, { "msg", "abc" }, { "mark", QVariantList { "0-0" } },
                { "color", QVariantList { "zz" } } },
            true, { "a#000000", "bc#ffffff" } },
    };
    for (const Case &c : cases) {
        const RoomChatModel model = chatLine(c.fields);
        EXPECT_EQ(describeRendered(LQLiveChatRenderer::transformModelIntoAttributedString(
                      &model, context(c.iconsCached))),
            c.expected)
            << c.name;
    }
    // One case runs without cached icons, the level 7 line, so one key is expected. The lines of
    // levels 8 and 9, which the table lacks, must not add a request of their own.
    EXPECT_EQ(missing, QStringList { "level/7.png" }) << "an icon not cached is asked for";
    EXPECT_TRUE(
        LQLiveChatRenderer::transformModelIntoAttributedString(nullptr, context(true)).isEmpty());
}

TEST_F(LQLiveChatRendererTest, TheRulesNoticeTakesTheStoredTipsMarks)
{
    // Thirteen characters whose first ten are their own offsets, so the mark "5-9" can be read off
    // directly as "56789".
    const QString text = QStringLiteral("0123456789abc");
    struct Case {
        const char *name;
        // The stored tip may be a map with marks or a bare string. The shown text comes from the
        // model's "msg" in either case, as the last case, which has no "content", shows.
        QVariant tip;
        QStringList expected;
    } cases[] = {
        { "marks of the stored tip",
            QVariantMap { { "content", text },
                { "tips",
                    QVariantMap { { "mark", QVariantList { "5-9" } },
                        { "color", QVariantList { "ff0000" } } } } },
            { "01234#ffffff", "56789#ff0000", "abc#ffffff" } },
        { "a plain text tip", text, { "0123456789abc#ffffff" } },
        { "backwards, past the text, without colour",
            QVariantMap { { "tips",
                QVariantMap { { "mark", QVariantList { "9-5", "10-40", "0-1" } },
                    { "color", QVariantList { "ff0000", "ff0000" } } } } },
            { "0123456789abc#ffffff" } },
    };
    // The last case drops its three marks for different reasons: "9-5" runs backwards, "10-40"
    // ends past the thirteen characters, and "0-1" is third where two colours are given.
    for (const Case &c : cases) {
        LQLiveChatRenderContext ctx = context(true);
        ctx.roomTip = c.tip;
        const RoomChatModel model
            = chatLine({ { "type", "-19999" }, { "nickname", "直播消息" }, { "msg", text } });
        EXPECT_EQ(
            describeRendered(LQLiveChatRenderer::transformModelIntoAttributedString(&model, ctx)),
            c.expected)
            << c.name;
    }
}

TEST_F(LQLiveChatRendererTest, ALineIsMeasuredInTheChatsWidthRoundedUp)
{
    // Eighty wide characters without a space force the line to wrap, so the width limit and the
    // line count are really exercised.
    const RoomChatModel model
        = chatLine({ { "type", "1" }, { "nickname", "n" }, { "msg", QString(80, QChar(u'字')) } });
    const LQLiveChatRenderedLine line = LQLiveChatRenderer::render(model, context(true));
    ASSERT_TRUE(line.layout);
    EXPECT_LE(line.width, LQLiveChatRenderer::textWidth());
    EXPECT_GT(line.layout->lineCount(), 3);
    // A value equal to its own ceil is a whole number, which is how the rounding up is checked
    // without knowing the exact text size.
    EXPECT_EQ(line.height, std::ceil(line.height));
    EXPECT_EQ(line.width, std::ceil(line.width));
}

} // namespace
