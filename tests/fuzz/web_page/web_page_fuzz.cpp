// A page as the web view reads it: whatever the bytes, the subset written
// back and the document the rich-text parser builds from it keep every cap,
// and the page as the web view builds it (its own caps, parse, document and
// layout) stays within a budget of time and memory.
#include "FuzzSupport.h"
#include "WebFormFields.h"
#include "WebHtmlBounds.h"
#include "WebTextDocument.h"

#include <QGuiApplication>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <sys/resource.h>

namespace
{

// Small caps, so that each input is quick and the caps are reached often.
constexpr ui::WebHtmlBounds::Caps kCaps {
    .depth = 8, .elements = 200, .listItems = 20, .tableDepth = 2, .pictures = 4, .fields = 4
};

// One input's budget: CPU time of the thread building it (the build is a
// little past its own budget at worst; a busy machine slows the clock, not
// the page's work), and how far the process's peak memory may
// grow over its size before the first page. Sanitizers slow the work and keep
// freed memory aside for a while.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LQ_FUZZ_SANITIZED 1
#endif
#endif
#if defined(LQ_FUZZ_SANITIZED) || defined(__SANITIZE_ADDRESS__)
constexpr double kMostCpuMs = 6000;
constexpr long kMostGrownKb = 1024 * 1024;
#else
constexpr double kMostCpuMs = 2000;
constexpr long kMostGrownKb = 256 * 1024;
#endif

double cpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000 + double(now.tv_nsec) / 1e6;
}

long peakKb()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void overBudget(const char *what, double used, double most)
{
    std::fprintf(
        stderr, "web_page: one page took %.0f %s, past its budget of %.0f\n", used, what, most);
    std::abort();
}

void ensureGuiApplication()
{
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "lq-fuzz";
    static char *argv[] = { name, nullptr };
    static QGuiApplication app(argc, argv);
}

int tableDepth(const QTextFrame &frame)
{
    int deepest = 0;
    for (const QTextFrame *child : frame.childFrames())
        deepest = std::max(
            deepest, tableDepth(*child) + (qobject_cast<const QTextTable *>(child) ? 1 : 0));
    return deepest;
}

} // namespace

// The font database and its caches, made on the first layout, live for the
// process: what the leak check finds of them at exit is no page's leak.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig\nleak:libfreetype\nleak:libharfbuzz\nleak:libQt6Gui\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ensureGuiApplication();
    static const long startKb = peakKb();
    const double startMs = cpuMs();
    const QString page = QString::fromUtf8(lqfuzz::bytes(data, size));
    const ui::WebHtmlBounds::Result bounded = ui::WebHtmlBounds::read(page, kCaps);
    if (!bounded.html.startsWith(QLatin1String("<html><head>"))
        || !bounded.html.endsWith(QLatin1String("</body></html>")))
        std::abort();
    QTextDocument document;
    document.setHtml(ui::WebFormFields::drawn(bounded.html, document));
    document.setTextWidth(375);
    document.size();
    int listItems = 0;
    int blocks = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        ++blocks;
        listItems += block.textList() ? 1 : 0;
    }
    if (listItems > kCaps.listItems || tableDepth(*document.rootFrame()) > kCaps.tableDepth
        || blocks > 2 * kCaps.elements + 2)
        std::abort();

    if (!lqfuzz::oraclesOn())
        return 0;
    const auto built = ui::WebTextDocument::build({ .text = page, .width = 375 }, nullptr);
    if (const double used = cpuMs() - startMs; used > kMostCpuMs)
        overBudget("ms of CPU", used, kMostCpuMs);
    if (const long grown = peakKb() - startKb; grown > kMostGrownKb)
        overBudget("KB of peak memory", double(grown), double(kMostGrownKb));
    return 0;
}
