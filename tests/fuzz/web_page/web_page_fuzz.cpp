// A page as the web view reads it: whatever the bytes, the subset written
// back and the document the rich-text parser builds from it keep every cap.
#include "FuzzSupport.h"
#include "WebFormFields.h"
#include "WebHtmlBounds.h"

#include <QGuiApplication>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>
#include <cstdlib>

namespace
{

// Small caps, so that each input is quick and the caps are reached often.
constexpr ui::WebHtmlBounds::Caps kCaps {
    .depth = 8, .elements = 200, .listItems = 20, .tableDepth = 2, .pictures = 4, .fields = 4
};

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
    return 0;
}
