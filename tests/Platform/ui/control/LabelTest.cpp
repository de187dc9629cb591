/*
 * Checks text measuring and drawing against each other: sizes that labels report are compared with
 * the pixels they leave in an image. Labels and bare text layouts are both covered, with wrapping,
 * alignment, truncation, shrinking to fit and inline pictures. Pixel tests draw into an image
 * larger than the text, so that anything drawn too far out is seen and not cropped. The expected
 * numbers depend on the installed fonts, so most checks are bounds or comparisons between two
 * measurements.
 */
#include "UiTestSupport.h"

#include "Font.h"
#include "Label.h"
#include "Snapshot.h"
#include "TextLayout.h"

#include <QPainter>

#include <functional>

#include <QFontInfo>

using namespace uitest;
using ui::AttributedString;
using ui::Label;
using ui::LineBreakMode;

namespace
{

class LabelTest : public UiTest
{
};

// The box of everything not transparent in an image.
QRect inkBounds(const QImage &image)
{
    // Starts as a null rectangle, which a union ignores, so the first inked pixel sets the box.
    // Alpha of 40 or less is skipped as the faint fringe of smoothed glyph edges. Right and bottom
    // are inclusive, and an image without ink returns the null rectangle.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 40)
                box |= QRect(x, y, 1, 1);
    return box;
}

TEST_F(LabelTest, MeasuredSizeIsWhatIsDrawn)
{
    // A width of 0 means no limit, used here for the single lines; a line count of 0 lets the text
    // wrap as often as it needs.
    struct Case {
        QString text;
        int lines;
        qreal width;
    } cases[] = {
        { "Hello, world", 1, 0 },
        { QStringLiteral("主播正在直播中快来围观吧"), 1, 0 },
        { QStringLiteral("一段很长的中文文字会在给定的宽度里换行显示出来"), 0, 120 },
        { "Several words that wrap onto more lines than one", 0, 100 },
    };
    for (const auto &c : cases) {
        auto label = std::make_shared<Label>();
        label->setFont(ui::Font::system(16));
        label->setText(c.text);
        label->setNumberOfLines(c.lines);
        const QSizeF size = label->sizeThatFits(QSizeF(c.width, 0));
        label->setFrame(QRectF(QPointF(0, 0), size));
        // The extra 40 leaves a clear margin of 20 on every side of the centred label, where ink
        // outside the measured size would show up.
        auto canvas
            = std::make_shared<ui::View>(QRectF(0, 0, size.width() + 40, size.height() + 40));
        label->setCenter(canvas->bounds().center());
        canvas->addSubview(label);
        const QImage image = ui::snapshot(*canvas, 1.0);
        const QRect ink = inkBounds(image);
        const QRectF labelRect = label->frame();
        SCOPED_TRACE(c.text.toStdString());
        // The frame is exactly the measured size. A size even slightly too small would cut the
        // text here.
        EXPECT_FALSE(label->currentLayout().isTruncated());
        // Everything drawn lies inside the measured size...
        EXPECT_GE(ink.left(), labelRect.left() - 1);
        // One pixel of slack covers glyph edges that fall between pixels.
        EXPECT_LE(ink.right(), labelRect.right() + 1);
        EXPECT_GE(ink.top(), labelRect.top() - 1);
        EXPECT_LE(ink.bottom(), labelRect.bottom() + 1);
        // ...and the measured size is not much larger than what is drawn.
        EXPECT_GE(ink.right(), labelRect.right() - 6);
        // More room is allowed here than on the right, since a line's height includes space below
        // the glyphs that the text may not use.
        EXPECT_GE(ink.bottom(), labelRect.bottom() - 8);
        if (c.width > 0) {
            EXPECT_LE(size.width(), c.width);
        }
    }
}

// A measured size is kept for the width it was measured in, and whatever
// changes the text or how it is set out is measured again.
TEST_F(LabelTest, AMeasuredSizeFollowsEveryChangeOfTheText)
{
    const QString longText = QStringLiteral("一段很长的中文文字会在给定的宽度里换行显示出来");
    // The starting text is nine full-width characters, about 144 wide at size 16, so it takes two
    // lines in 120. Each change must alter that size, or a stale measurement would go unnoticed:
    // the long text needs more lines, the larger font bigger ones, and the limit leaves just one.
    const struct {
        const char *name;
        std::function<void(Label &)> change;
    } changes[] = {
        { "text", [&](Label &l) { l.setText(longText); } },
        { "attributed text", [&](Label &l) { l.setAttributedText(AttributedString(longText)); } },
        { "font", [](Label &l) { l.setFont(ui::Font::system(30)); } },
        { "lines", [](Label &l) { l.setNumberOfLines(1); } },
    };
    for (const auto &c : changes) {
        Label label;
        label.setFont(ui::Font::system(16));
        label.setNumberOfLines(0);
        label.setText(QStringLiteral("两行的中文文字示例"));
        const QSizeF before = label.sizeThatFits(QSizeF(120, 0));
        // Asking again with nothing changed must give the same answer.
        EXPECT_EQ(label.sizeThatFits(QSizeF(120, 0)), before) << c.name;
        c.change(label);
        const QSizeF after = label.sizeThatFits(QSizeF(120, 0));
        EXPECT_NE(after, before) << c.name;
        // The same as a label set so from the start.
        Label fresh;
        fresh.setFont(ui::Font::system(16));
        fresh.setNumberOfLines(0);
        fresh.setText(QStringLiteral("两行的中文文字示例"));
        c.change(fresh);
        // This label was never measured before the change, so it cannot carry an old size over. If
        // the two agree, the first label has really been measured again.
        EXPECT_EQ(fresh.sizeThatFits(QSizeF(120, 0)), after) << c.name;
    }
    Label wrapped;
    wrapped.setNumberOfLines(0);
    wrapped.setText(longText);
    EXPECT_LT(
        wrapped.sizeThatFits(QSizeF(100, 0)).width(), wrapped.sizeThatFits(QSizeF(300, 0)).width())
        << "another width is measured anew";
}

// A layout's width, wrap mode and alignment decide where its lines go: a
// short line sits left, centred or right in the width, a long one wraps
// within it, or stays one line where the mode does not wrap.
TEST_F(LabelTest, ALayoutPlacesItsLinesByItsWidthWrapAndAlignment)
{
    constexpr qreal kWidth = 200;
    const auto inkOf = [&](const ui::TextLayout &layout) {
        // The image is 300 wider than the layout, so a line running past 200 still leaves ink that
        // can be found.
        QImage image(int(kWidth) + 300, 120, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        layout.draw(painter, QPointF(0, 0));
        // The painter has to finish before the image's pixels are read.
        painter.end();
        return inkBounds(image);
    };
    ui::TextStyle style;
    style.font = ui::Font::system(16);
    style.numberOfLines = 0;
    const AttributedString shortText(QStringLiteral("好的 ok"));
    const struct {
        Qt::Alignment alignment;
        qreal share; // of the room left beside the line
    } placements[] = { { Qt::AlignLeft, 0 }, { Qt::AlignHCenter, 0.5 }, { Qt::AlignRight, 1 } };
    for (const auto &placement : placements) {
        SCOPED_TRACE(int(placement.alignment));
        style.alignment = placement.alignment;
        const QRect ink = inkOf(ui::TextLayout(shortText, style, kWidth));
        // For ink 60 wide the room is 140, so the left edge is expected near 0, 70 or 140. The
        // tolerance of 3 takes in the small gaps between a glyph's ink and its advance.
        const qreal room = kWidth - ink.width();
        EXPECT_NEAR(ink.left(), room * placement.share, 3);
    }

    style.alignment = Qt::AlignLeft;
    const AttributedString longText(
        QStringLiteral("一段很长的中文文字会在给定的宽度里换行显示出来"));
    style.lineBreakMode = LineBreakMode::CharWrap;
    const ui::TextLayout wrapped(longText, style, kWidth);
    // The 23 full-width characters take about 368 at size 16, too much for one line of 200.
    EXPECT_GE(wrapped.lineCount(), 2);
    EXPECT_LE(inkOf(wrapped).right(), kWidth);
    style.lineBreakMode = LineBreakMode::Clipping;
    style.numberOfLines = 1;
    const ui::TextLayout oneLine(longText, style, kWidth);
    EXPECT_EQ(oneLine.lineCount(), 1);
    EXPECT_GT(inkOf(oneLine).right(), kWidth) << "a line that does not wrap runs on";
}

TEST_F(LabelTest, EveryWeightOfTheSystemFaceIsItsOwnFace)
{
    // The light and medium faces come with the extra CJK font package.
    using W = ui::Font::Weight;
    const struct {
        W weight;
        QString style;
    } cases[] = { { W::Light, "Light" }, { W::Regular, "Regular" }, { W::Medium, "Medium" },
        { W::Bold, "Bold" } };
    for (const auto &c : cases) {
        // QFontInfo describes the face that was actually matched, while a QFont would repeat what
        // was asked for. A missing weight therefore shows up as another style name.
        const QFontInfo info(ui::Font::system(16, c.weight));
        EXPECT_EQ(info.family(), "Noto Sans CJK SC") << c.style.toStdString();
        EXPECT_EQ(info.styleName(), c.style);
    }
}

TEST_F(LabelTest, LineLimitsTruncationAndWrapModes)
{
    Label label(QRectF(0, 0, 80, 300));
    label.setFont(ui::Font::system(14));
    label.setText("The quick brown fox jumps over the lazy dog again and again");
    label.setNumberOfLines(2);
    label.setLineBreakMode(LineBreakMode::TruncateTail);
    // Read in full before the label changes again, because the label lays its text out anew after
    // a setter.
    const auto &two = label.currentLayout();
    EXPECT_EQ(two.lineCount(), 2);
    EXPECT_TRUE(two.isTruncated());
    // shownText() is the text after truncation, ending in an ellipsis. The label's own text stays
    // whole and is used again below.
    EXPECT_TRUE(two.shownText().string().endsWith(QStringLiteral("\u2026")));

    // Zero lifts the line limit, and the 300 high frame has room for the whole text.
    label.setNumberOfLines(0);
    const int all = label.currentLayout().lineCount();
    EXPECT_GT(all, 2);
    EXPECT_FALSE(label.currentLayout().isTruncated());

    // Character wrap breaks inside words, so it never needs more lines.
    label.setLineBreakMode(LineBreakMode::CharWrap);
    EXPECT_LE(label.currentLayout().lineCount(), all);

    // A fixed height that holds two lines truncates the second.
    Label cell(QRectF(0, 0, 80, 2 * 14 * 1.5));
    cell.setFont(ui::Font::system(14));
    cell.setNumberOfLines(0);
    cell.setText(label.text());
    EXPECT_EQ(cell.currentLayout().lineCount(), 2);
    EXPECT_TRUE(cell.currentLayout().isTruncated());
}

TEST_F(LabelTest, ShrinksToTheMinimumScaleBeforeTruncating)
{
    Label label(QRectF(0, 0, 100, 30));
    label.setFont(ui::Font::system(20));
    label.setText("A title a bit too long");
    const qreal natural = label.sizeThatFits({}).width();
    // Both bounds are preconditions: the title must be too wide at full size and fit at half size.
    // Otherwise the shrinking checks below would prove nothing, so the test stops here.
    ASSERT_GT(natural, 100);
    ASSERT_LT(natural * 0.5, 100);
    label.setAdjustsFontSizeToFitWidth(true);
    label.setMinimumScaleFactor(0.5);
    EXPECT_FALSE(label.currentLayout().isTruncated());
    EXPECT_LE(label.currentLayout().exactSize().width(), 100);

    label.setText("A title far far far far far far too long for the label");
    EXPECT_TRUE(label.currentLayout().isTruncated()); // even half size does not fit
}

TEST_F(LabelTest, AttributedRunsAndInlinePictures)
{
    QImage red(20, 20, QImage::Format_ARGB32_Premultiplied);
    red.fill(Qt::red);
    ui::TextAttributes big;
    big.font = ui::Font::system(30);
    AttributedString text(QStringLiteral("ab"));
    text.append(AttributedString::attachment({ ui::Image(red), QRectF(0, -5, 20, 20) }));
    text.append(QStringLiteral("cd"), big);
    // A picture takes up one character: "ab" is 0 and 1, the picture 2, and "cd" in the larger
    // font 3 and 4.
    EXPECT_EQ(text.length(), 5);
    EXPECT_EQ(text.attributesAt(4).font, big.font);
    EXPECT_TRUE(text.attributesAt(2).attachment);

    Label label;
    label.setFont(ui::Font::system(12));
    label.setAttributedText(text);
    const QSizeF size = label.sizeThatFits({});
    Label plain;
    plain.setFont(ui::Font::system(12));
    plain.setText("abcd");
    EXPECT_GT(size.width(), plain.sizeThatFits({}).width() + 20); // the picture and the big run
    EXPECT_GE(size.height(), 30);

    label.setFrame(QRectF(QPointF(0, 0), size));
    label.setBackgroundColor(Qt::white);
    const QImage image = ui::snapshot(label, 1.0);
    // Only the picture is pure red, so this counts its pixels. 18 x 18 out of 20 x 20 allows a
    // border of one blended pixel all round.
    int reds = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            reds += image.pixelColor(x, y) == QColor(Qt::red);
    EXPECT_GE(reds, 18 * 18); // the picture is drawn whole
}

TEST_F(LabelTest, AttributedStringReplaceKeepsOutsideRuns)
{
    ui::TextAttributes red;
    red.foregroundColor = QColor(Qt::red);
    AttributedString s(QStringLiteral("hello world"));
    s.addAttributes(red, 0, 5);
    // "world" at 6 to 10 becomes "there!" at 6 to 11, so index 11 is the new last character. The
    // red run ends before the replaced part, at index 4, and must neither grow nor move.
    s.replace(6, 5, AttributedString(QStringLiteral("there!")));
    EXPECT_EQ(s.string(), QStringLiteral("hello there!"));
    EXPECT_EQ(s.attributesAt(4).foregroundColor, QColor(Qt::red));
    EXPECT_FALSE(s.attributesAt(5).foregroundColor);
    EXPECT_FALSE(s.attributesAt(11).foregroundColor);
    EXPECT_EQ(s.mid(3, 4).string(), QStringLiteral("lo t"));
    // Runs are counted from the start of the piece: index 1 of "lo t" is index 4 of the whole, the
    // last red character.
    EXPECT_EQ(s.mid(3, 4).attributesAt(1).foregroundColor, QColor(Qt::red));
}

} // namespace
