// Hostile input, bounded. Pages: each of the hostile pages (100 KB of
// 20,000 list items, 120 KB of tags broken by a line break after "<", 16 and
// 18 nested tables, 20,000 and 50,000 divs left open, three nested tables of
// cells spanning 20 x 20 with 20 pictures) is read and laid out as the web
// view's worker does (BM_PageBuild, its time budget included), and shown as
// the main thread does once it is built (BM_PageShown: the whole document
// walked for its pictures and links, its first screen drawn at 2x); each
// against a usual page of text, links, a list and a table. Beside them, long
// pages written well: a list of 1,000 items and a 2 MB article (10,981
// paragraphs), both shown whole (blocks), and a 3.5 MB article, cut where
// the work budget is spent. BM_PicturesLaidOut
// lays a built page out again with its 20 pictures arrived, what each batch
// of arriving pictures costs. Pictures: a 7 KB GIF declaring a
// 4000 x 4000 canvas, and a 3000 x 1500 PNG decoded to fit the largest size
// shown, against a GIF of 120 x 120 and a PNG decoded at its own 2048 x 1024.
// The peak memory each grew the process by (peak_bytes) is set against one
// picture of the largest size shown.
#include "BenchRatio.h"
#include "LongPages.h"
#include "PeakMemory.h"
#include "PictureDecodeBench.h"
#include "UsualPictures.h"
#include "WebTextDocument.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTextBlock>
#include <QTextFragment>

#include <map>

namespace
{

constexpr qreal kWidth = 375;
constexpr qreal kScreenHeight = 667;
const char *const kHostilePages[] = { "items20000", "brokenTags", "tables16", "tables18",
    "nested20000", "nested50000", "spannedTables" };
constexpr int kPictures = 20;

QString nestedTables(int levels)
{
    QString html;
    for (int i = 0; i < levels; ++i)
        html += QStringLiteral("<table border=1><tr><td>%1").arg(i);
    for (int i = 0; i < levels; ++i)
        html += QStringLiteral("</td></tr></table>");
    return html;
}

// Three nested tables of 20 rows of 30 cells spanning 20 x 20, every 17th
// cell a picture (20 of them): 60 KB.
QString spannedTables(int level = 1)
{
    QString html = QStringLiteral("<table border=1>");
    for (int row = 0; row < 20; ++row) {
        html += QStringLiteral("<tr>");
        for (int cell = 0; cell < 30; ++cell) {
            const int n = row * 30 + cell;
            html += QStringLiteral("<td colspan=20 rowspan=20>");
            if (n == 0 && level < 3)
                html += spannedTables(level + 1);
            else if (n % 17 == 0)
                html += QStringLiteral("<img src=\"p%1.png\">").arg(n % kPictures);
            html += QStringLiteral("c</td>");
        }
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

QString usualPage()
{
    QString html = QStringLiteral(
        "<h2>周末狂欢夜</h2><p>人气主播轮番开播，<a href=\"/web/live\">进入直播间</a></p>");
    html += QStringLiteral("<ol>") + QStringLiteral("<li>奖励说明</li>").repeated(10)
        + QStringLiteral("</ol>");
    html += QStringLiteral("<table border=1>")
        + QStringLiteral("<tr><td>第一名</td><td>1000 钻石</td></tr>").repeated(5)
        + QStringLiteral("</table>");
    html += QStringLiteral("<p>活动时间：每周六晚八点至十点。</p>").repeated(8);
    return html;
}

const std::map<std::string, QString> &pages()
{
    static const std::map<std::string, QString> all {
        { "usual", usualPage() },
        { "items20000", "<ul>" + QStringLiteral("<li>x</li>").repeated(20'000) + "</ul>" },
        { "brokenTags", QStringLiteral("<\ndiv>y").repeated(17'000) },
        { "tables16", nestedTables(16) },
        { "tables18", nestedTables(18) },
        // Left open to the end of the page, its body's too.
        { "nested20000", "<html><body>" + QStringLiteral("<div>").repeated(20'000) + "x" },
        { "nested50000", "<html><body>" + QStringLiteral("<div>").repeated(50'000) + "x" },
        { "spannedTables", spannedTables() },
        { "items1000", lqtest::longList(1000) },
        { "article2MB", lqtest::article(2 << 20) },
        { "article3.5MB", lqtest::article(3584 << 10) },
    };
    return all;
}

ui::WebTextDocument::Page page(const std::string &name)
{
    const QString &html = pages().at(name);
    return { .text = html.startsWith(QLatin1String("<html>"))
            ? html
            : "<html><body>" + html + "</body></html>",
        .base = QUrl("http://127.0.0.1/web/page.html"),
        .width = kWidth };
}

void BM_PageBuild(benchmark::State &state, const std::string &name)
{
    const ui::WebTextDocument::Page shown = page(name);
    bench::PeakMemory peak;
    for (auto _ : state)
        benchmark::DoNotOptimize(ui::WebTextDocument::build(shown, nullptr));
    state.counters["peak_bytes"] = peak.grownBytes();
}

void BM_PageShown(benchmark::State &state, const std::string &name)
{
    const auto document = ui::WebTextDocument::build(page(name), nullptr);
    QImage screen(int(kWidth * 2), int(kScreenHeight * 2), QImage::Format_ARGB32_Premultiplied);
    int fragments = 0;
    for (auto _ : state) {
        fragments = 0;
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it)
                fragments += it.fragment().charFormat().isAnchor() ? 2 : 1;
        QPainter painter(&screen);
        painter.scale(2, 2);
        document->drawContents(&painter, QRectF(0, 0, kWidth, kScreenHeight));
    }
    state.counters["blocks"] = double(document->blockCount());
    state.counters["fragments"] = fragments;
}

// The page's pictures arrive, all at once, and it is laid out again.
void BM_PicturesLaidOut(benchmark::State &state, const std::string &name)
{
    const ui::WebTextDocument::Page shown = page(name);
    QImage picture(120, 90, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    bench::PeakMemory peak;
    for (auto _ : state) {
        state.PauseTiming();
        auto document = ui::WebTextDocument::build(shown, nullptr);
        state.ResumeTiming();
        for (int i = 0; i < kPictures; ++i)
            document->addResource(QTextDocument::ImageResource,
                shown.base.resolved(QUrl(QStringLiteral("p%1.png").arg(i))), picture);
        document->markContentsDirty(0, document->characterCount());
        benchmark::DoNotOptimize(document->size());
    }
    state.counters["peak_bytes"] = peak.grownBytes();
}

// A thousand one-pixel frames on the canvas: a few kilobytes, as the
// hostile gift picture.
QByteArray gif(const QSize &screen)
{
    QByteArray out("GIF89a");
    const auto u16 = [&out](int v) { out.append(char(v & 0xff)).append(char((v >> 8) & 0xff)); };
    u16(screen.width());
    u16(screen.height());
    out.append(char(0x80)).append('\0').append('\0');
    out.append("\x00\x00\x00\xff\xff\xff", 6);
    for (int i = 0; i < 1000; ++i) {
        out.append("\x21\xF9\x04\x04\x08\x00\x00\x00", 8);
        out.append(char(0x2C));
        u16(i % screen.width()), u16(0), u16(1), u16(1);
        out.append('\0');
        out.append("\x02\x02\x4C\x01\x00", 5);
    }
    out.append(char(0x3B));
    return out;
}

void registerAll()
{
    for (const auto &[name, html] : pages()) {
        benchmark::RegisterBenchmark(("BM_PageBuild/" + name).c_str(), BM_PageBuild, name)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_PageShown/" + name).c_str(), BM_PageShown, name)
            ->Unit(benchmark::kMicrosecond);
    }
    for (const std::string name : { "usual", "spannedTables" })
        benchmark::RegisterBenchmark(
            ("BM_PicturesLaidOut/" + name).c_str(), BM_PicturesLaidOut, name)
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Picture/gif4000", bench::BM_Picture, gif({ 4000, 4000 }));
    benchmark::RegisterBenchmark("BM_Picture/gif120", bench::BM_Picture, gif({ 120, 120 }));
    benchmark::RegisterBenchmark("BM_Picture/png3000scaled", bench::BM_Picture,
        lqtest::encoded(lqtest::photo({ 3000, 1500 }), "PNG"))
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Picture/png2048", bench::BM_Picture,
        lqtest::encoded(lqtest::photo({ 2048, 1024 }), "PNG"))
        ->Unit(benchmark::kMillisecond);
}

bench::Ratio peakRatio(const std::string &label, const std::string &measured, double target)
{
    return { .label = label + " peak memory / one screen-sized picture",
        .measured = measured,
        .baselineSec = bench::PeakMemory::kScreenPictureBytes,
        .baselineLabel = "(2048 x 2048 x 4 bytes)",
        .target = bench::atMost(target),
        .bytesCounter = "peak_bytes" };
}

std::vector<bench::Ratio> ratios()
{
    std::vector<bench::Ratio> all;
    for (const std::string page : kHostilePages) {
        all.push_back({ .label = "page " + page + ": built on the worker / usual page",
            .measured = "^BM_PageBuild/" + page + "$",
            .baseline = "^BM_PageBuild/usual$",
            .target = bench::atMost(200) });
        all.push_back({ .label = "page " + page + ": shown on the main thread / usual page",
            .measured = "^BM_PageShown/" + page + "$",
            .baseline = "^BM_PageShown/usual$",
            .target = bench::atMost(20) });
        all.push_back(peakRatio("page " + page, "^BM_PageBuild/" + page + "$", 2));
    }
    // Long pages written well, shown whole: the list as a hostile page is
    // bounded, the article within the page the work budget cuts.
    all.push_back({ .label = "page items1000 (whole): built on the worker / usual page",
        .measured = "^BM_PageBuild/items1000$",
        .baseline = "^BM_PageBuild/usual$",
        .target = bench::atMost(200) });
    all.push_back(peakRatio("page items1000", "^BM_PageBuild/items1000$", 2));
    all.push_back({ .label
        = "page article2MB (whole): built on the worker / article3.5MB cut at the work budget",
        .measured = "^BM_PageBuild/article2MB$",
        .baseline = "^BM_PageBuild/article3.5MB$",
        .target = bench::atMost(1),
        .cpuTime = true });
    all.push_back({ .label = "page article2MB: peak memory / article3.5MB cut at the work budget",
        .measured = "^BM_PageBuild/article2MB$",
        .baseline = "^BM_PageBuild/article3.5MB$",
        .target = bench::atMost(1),
        .bytesCounter = "peak_bytes" });
    all.push_back({ .label = "page article3.5MB (cut at the work budget): built on the worker / "
                             "usual page",
        .measured = "^BM_PageBuild/article3.5MB$",
        .baseline = "^BM_PageBuild/usual$" });
    for (const std::string page : { "items1000", "article2MB", "article3.5MB" })
        all.push_back({ .label = "page " + page + ": shown on the main thread / usual page",
            .measured = "^BM_PageShown/" + page + "$",
            .baseline = "^BM_PageShown/usual$",
            .target = bench::atMost(20),
            .cpuTime = true });
    all.push_back({ .label = "spanned tables laid out again with their 20 pictures / usual page",
        .measured = "^BM_PicturesLaidOut/spannedTables$",
        .baseline = "^BM_PicturesLaidOut/usual$",
        .target = bench::atMost(200) });
    all.push_back(
        peakRatio("spanned tables with 20 pictures", "^BM_PicturesLaidOut/spannedTables$", 2));
    all.push_back({ .label = "4000 x 4000 GIF / 120 x 120 GIF",
        .measured = "^BM_Picture/gif4000$",
        .baseline = "^BM_Picture/gif120$",
        .target = bench::atMost(2) });
    all.push_back(peakRatio("4000 x 4000 GIF", "^BM_Picture/gif4000$", 0.25));
    // The fitted one decodes its whole canvas (2.2 times the pixels), then scales.
    all.push_back({ .label = "3000 x 1500 PNG fitted / 2048 x 1024 PNG",
        .measured = "^BM_Picture/png3000scaled$",
        .baseline = "^BM_Picture/png2048$",
        .target = bench::atMost(16) });
    all.push_back(peakRatio("3000 x 1500 PNG fitted", "^BM_Picture/png3000scaled$", 2));
    return all;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    registerAll();
    return bench::runBenchmarks(argc, argv, ratios());
}
