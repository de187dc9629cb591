// One paragraph of plain runs is laid out without a document; it must come
// out as the document lays it out. A zero line spacing makes the same text
// take a document and changes nothing of its lines, so the two are compared.
#include "UiTestSupport.h"

#include "Font.h"
#include "TextLayout.h"

#include <QPainter>
#include <QThread>

namespace
{

ui::AttributedString plainText(const QString &text, qreal size)
{
    ui::TextAttributes base;
    base.font = ui::Font::system(size);
    ui::AttributedString s(text, base);
    ui::TextAttributes marked;
    marked.foregroundColor = Qt::red;
    marked.font = ui::Font::system(size + 3, ui::Font::Weight::Bold);
    marked.underline = true;
    s.addAttributes(marked, 2, 5);
    return s;
}

ui::AttributedString inADocument(ui::AttributedString text)
{
    ui::TextAttributes spacing;
    spacing.lineSpacing = 0;
    text.addAttributes(spacing, 0, text.length());
    return text;
}

QImage drawn(const ui::TextLayout &layout)
{
    QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    layout.draw(painter, QPointF(3, 3));
    return image;
}

} // namespace

TEST(TextLayout, AParagraphLaidOutAloneComesOutAsInADocument)
{
    const QString texts[] = { QStringLiteral("Hello world"),
        QStringLiteral("第12条：主播今天的歌真好听，再来一首吧"),
        QStringLiteral("A long line of latin text that wraps across several lines when narrow"),
        QStringLiteral("混合 mixed 文本 with emoji 😀 继续继续继续继续继续"), QStringLiteral("x") };
    const qreal widths[] = { ui::TextLayout::kUnlimited, 300, 120, 17 };
    const ui::LineBreakMode modes[]
        = { ui::LineBreakMode::WordWrap, ui::LineBreakMode::CharWrap, ui::LineBreakMode::Clipping,
              ui::LineBreakMode::TruncateTail, ui::LineBreakMode::TruncateMiddle };
    const Qt::Alignment alignments[] = { Qt::AlignLeft, Qt::AlignCenter, Qt::AlignRight };
    for (const QString &text : texts)
        for (const qreal width : widths)
            for (const auto mode : modes)
                for (const int lines : { 0, 1, 2 })
                    for (const auto alignment : alignments) {
                        SCOPED_TRACE(QStringLiteral("%1 at %2, mode %3, %4 lines, alignment %5")
                                         .arg(text)
                                         .arg(width)
                                         .arg(int(mode))
                                         .arg(lines)
                                         .arg(int(alignment))
                                         .toStdString());
                        const ui::TextStyle style { .font = ui::Font::system(14),
                            .alignment = alignment,
                            .numberOfLines = lines,
                            .lineBreakMode = mode };
                        const ui::AttributedString s = plainText(text, 16);
                        const ui::TextLayout alone(s, style, width);
                        const ui::TextLayout document(inADocument(s), style, width);
                        EXPECT_EQ(alone.exactSize(), document.exactSize());
                        EXPECT_EQ(alone.lineCount(), document.lineCount());
                        EXPECT_EQ(alone.isTruncated(), document.isTruncated());
                        EXPECT_EQ(alone.shownText().string(), document.shownText().string());
                        for (const QPointF at : { QPointF(5, 5), QPointF(40, 30), QPointF(500, 5) })
                            EXPECT_EQ(alone.characterIndexAt(at), document.characterIndexAt(at));
                        EXPECT_EQ(drawn(alone), drawn(document));
                    }
}

// Made on a worker with its fonts, drawn here with ours, as room chat lines are.
TEST(TextLayout, AParagraphMadeOnAWorkerDrawsAsOneMadeHere)
{
    const ui::TextStyle style { .font = ui::Font::system(16),
        .numberOfLines = 0,
        .lineBreakMode = ui::LineBreakMode::WordWrap };
    const ui::AttributedString s = plainText(QStringLiteral("第7条：主播今天的歌真好听"), 16);
    std::optional<ui::TextLayout> made;
    QThread *worker = QThread::create([&] { made.emplace(s, style, 120); });
    worker->start();
    ASSERT_TRUE(worker->wait(10000));
    delete worker;
    const ui::TextLayout here(s, style, 120);
    EXPECT_EQ(made->exactSize(), here.exactSize());
    EXPECT_EQ(drawn(*made), drawn(here));
    EXPECT_EQ(made->characterIndexAt(QPointF(20, 10)), here.characterIndexAt(QPointF(20, 10)));
}

// Runs that set only a font and a colour share their formats across layouts;
// each must still come out in its own. A run that also sets strike-through
// off looks the same but makes its format afresh.
TEST(TextLayout, RunsSharingFormatsKeepTheirOwnFontAndColour)
{
    const ui::TextStyle style { .font = ui::Font::system(14), .numberOfLines = 0 };
    const auto variant = [](const QFont &font, const QColor &color) {
        ui::TextAttributes a;
        a.font = font;
        a.foregroundColor = color;
        return a;
    };
    QFont italic = ui::Font::system(16);
    italic.setItalic(true);
    const ui::TextAttributes variants[] = {
        variant(ui::Font::system(16), Qt::red),
        variant(ui::Font::system(16), Qt::blue),
        variant(ui::Font::system(16), QColor(255, 0, 0, 128)),
        variant(ui::Font::system(17), Qt::red),
        variant(ui::Font::system(16, ui::Font::Weight::Bold), Qt::red),
        variant(italic, Qt::red),
    };
    const QString text = QStringLiteral("观众3：主播 hello 666");
    const auto layout = [&](const ui::TextAttributes &a) {
        return ui::TextLayout(ui::AttributedString(text, a), style, 200);
    };
    for (const auto &a : variants)
        drawn(layout(a)); // every variant's format kept
    for (size_t i = 0; i < std::size(variants); ++i) {
        SCOPED_TRACE(i);
        ui::TextAttributes afresh = variants[i];
        afresh.strikethrough = false;
        const ui::TextLayout shared = layout(variants[i]);
        const ui::TextLayout own = layout(afresh);
        EXPECT_EQ(shared.exactSize(), own.exactSize());
        EXPECT_EQ(drawn(shared), drawn(own));
    }
}

// A named face the desktop lacks is drawn in its stand-in or, with neither
// installed, in the system face; asked again (the answer is kept), the same.
TEST(TextLayout, NamedFacesAreDrawnInAnInstalledFace)
{
    const QString system = ui::Font::system(20).family();
    const QString georgia = ui::Font::isInstalled("Georgia") ? QStringLiteral("Georgia")
        : ui::Font::isInstalled("DejaVu Serif")              ? QStringLiteral("DejaVu Serif")
                                                             : system;
    for (int ask = 0; ask < 2; ++ask) {
        const QFont named = ui::Font::named("Georgia", 20);
        EXPECT_EQ(named.family(), georgia) << ask;
        EXPECT_DOUBLE_EQ(ui::Font::pointSize(named), 20) << ask;
        EXPECT_EQ(ui::Font::named("No Face Of This Name", 13).family(), system) << ask;
        EXPECT_DOUBLE_EQ(ui::Font::pointSize(ui::Font::named("Georgia", 9)), 9) << ask;
    }
}
