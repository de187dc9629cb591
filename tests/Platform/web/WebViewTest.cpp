#include "WebView.h"
#include "LongPages.h"
#include "ScrollView.h"
#include "Snapshot.h"
#include "StandinService.h"
#include "TestSupport.h"
#include "WebDocumentShape.h"
#include "WebHtmlBounds.h"
#include "WebTextDocument.h"
#include "Window.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include <gtest/gtest.h>

#include <sys/resource.h>

namespace
{

using ui::WebNavigationType;

struct Asked {
    QUrl url;
    WebNavigationType type;
};

// Records what the web view asks and tells; refuses the addresses it is given.
class RecordingDelegate : public ui::WebViewDelegate
{
public:
    // The question is recorded before it is answered, so refused addresses are in asked too. Only
    // the path is compared: host and query play no part, and entries in refused need the leading
    // slash that QUrl::path() gives.
    bool webViewShouldStartLoad(ui::WebView &, const QUrl &url, WebNavigationType type) override
    {
        asked.push_back({ url, type });
        return !refused.contains(url.path());
    }
    void webViewDidFinishLoad(ui::WebView &) override { ++finished; }
    void webViewDidFailLoad(ui::WebView &, const QString &error) override { errors << error; }

    std::vector<Asked> asked;
    QStringList refused;
    int finished = 0;
    QStringList errors;
};

class WebViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The service has to run before a test calls page(), which builds its addresses from
        // httpBase().
        ASSERT_TRUE(service.start());
        window.addSubview(webView);
        webView->setDelegate(&delegate);
        window.layoutIfNeeded();
    }

    QUrl page(const QString &name) const
    {
        return QUrl(service.httpBase() + QStringLiteral("web/") + name);
    }

    bool loadAndWait(const QUrl &url, int timeoutMs = 5000)
    {
        // Successes and failures are added up, so true means that the load ended, not that it went
        // well; callers look at delegate.errors for that. The sum is taken before loadRequest() so
        // that a load ending inside that call is counted as well.
        const int before = delegate.finished + int(delegate.errors.size());
        webView->loadRequest(url);
        return lqtest::waitUntil(
            [&] { return delegate.finished + int(delegate.errors.size()) > before; }, timeoutMs);
    }

    bool received(const QString &path)
    {
        for (const auto &request : service.api().received()) {
            if (request.path == path)
                return true;
        }
        return false;
    }

    // Taps the link with that href the way a finger would.
    void tapLink(const QString &href)
    {
        // The link's rectangle is in the view's coordinates and the tap in the window's, hence the
        // conversion. The first link with the href wins. When none matches, FAIL() leaves this
        // helper but not the test that called it.
        for (const auto &link : webView->links()) {
            if (link.href == href) {
                window.tap(webView->convertRectTo(link.rect, &window).center());
                return;
            }
        }
        FAIL() << "no link " << href.toStdString();
    }

    StandinService service;
    ui::Window window { QRectF(0, 0, 375, 667) };
    std::shared_ptr<ui::WebView> webView = std::make_shared<ui::WebView>(QRectF(0, 0, 375, 603));
    RecordingDelegate delegate;
};

TEST_F(WebViewTest, ShowsThePageWithItsTitleLinksAndPicturesButRunsNoScript)
{
    ASSERT_TRUE(loadAndWait(page("activity.html")));
    ASSERT_TRUE(delegate.errors.isEmpty()) << delegate.errors.join(',').toStdString();

    EXPECT_EQ(webView->url(), page("activity.html"));
    EXPECT_EQ(webView->evaluateScript("document.title"), QStringLiteral("周末狂欢夜"));
    // Spaces around the expression and a closing semicolon make no difference to the answer.
    EXPECT_EQ(webView->evaluateScript(" document.title; "), QStringLiteral("周末狂欢夜"));
    // QString() equals both a null and an empty string, so either answer passes.
    EXPECT_EQ(webView->evaluateScript("document.cookie"), QString());
    const QString text = webView->document()->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("人气主播轮番开播")));
    EXPECT_FALSE(text.contains(QStringLiteral("脚本")));

    QStringList hrefs;
    for (const auto &link : webView->links()) {
        hrefs << link.href;
        EXPECT_GT(link.rect.width(), 0);
        EXPECT_LE(link.rect.right(), webView->width());
    }
    // The links come in page order and keep their href as written: about.html stays relative here,
    // and it is the text tapLink() has to be given.
    EXPECT_EQ(hrefs,
        (QStringList { "/web/anchor_10001_zone", "/web/live_20001_room", "/web/diamond_recharge",
            "/web/account_lockWx", "about.html" }));

    const QUrl banner = page("activity.html").resolved(QUrl("/comm/web/activity_banner.png"));
    // The load can finish before its pictures are there, so this needs a wait of its own. A
    // resource that is missing gives a null image of width 0, and a width of 1 is not taken for
    // the picture either.
    ASSERT_TRUE(lqtest::waitUntil([&] {
        return webView->document()
                   ->resource(QTextDocument::ImageResource, banner)
                   .value<QImage>()
                   .width()
            > 1;
    }));
    EXPECT_GT(webView->scrollView().contentSize().height(), 0);
    if (const QString dir = qEnvironmentVariable("LQ_SNAPSHOT_DIR"); !dir.isEmpty())
        ui::snapshot(*webView, 2).save(QDir(dir).filePath("webview.png"));
}

TEST_F(WebViewTest, FormFieldsAreDrawnInTheirPlaceAsBoxesWithTheirValues)
{
    ASSERT_TRUE(loadAndWait(page("profile.html")));
    const QTextDocument &document = *webView->document();
    // Each field is a picture where it stood, with the labels around it.
    int fields = 0;
    // Form fields have no widget to look for: each is an image fragment whose format name is the
    // key of its picture among the document's resources.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) {
                const QImage box = document
                                       .resource(QTextDocument::ImageResource,
                                           QUrl(it.fragment().charFormat().toImageFormat().name()))
                                       .value<QImage>();
                ASSERT_FALSE(box.isNull()) << "field " << fields;
                // Samples the middle of the top edge. A lightness of 204 is what a grey of 204 in
                // red, green and blue gives.
                EXPECT_EQ(box.pixelColor(box.width() / 2, 0).lightness(), 204) << "its border";
                ++fields;
            }
    EXPECT_EQ(fields, 2);
    EXPECT_TRUE(document.toPlainText().contains(QStringLiteral("昵称")));
    if (const QString dir = qEnvironmentVariable("LQ_SNAPSHOT_DIR"); !dir.isEmpty())
        ui::snapshot(*webView, 2).save(QDir(dir).filePath("webview-fields.png"));
}

TEST_F(WebViewTest, AsksBeforeEveryLoadAndARefusalLoadsNothing)
{
    delegate.refused << "/web/about.html";
    webView->loadRequest(page("about.html"));
    // Looked at without waiting: the refusal has to take effect before loadRequest() returns.
    EXPECT_FALSE(webView->isLoading());

    ASSERT_TRUE(loadAndWait(page("activity.html")));
    tapLink("about.html");
    ASSERT_FALSE(delegate.asked.empty());
    EXPECT_EQ(delegate.asked.back().url, page("about.html"));
    EXPECT_EQ(delegate.asked.back().type, WebNavigationType::LinkClicked);
    EXPECT_FALSE(webView->isLoading());

    // A redirect is asked for too: refusing it stops at the moved page.
    webView->loadRequest(page("moved.html"));
    // The load of moved.html is itself asked for first, under another type, so the wait is for the
    // type and not merely for one more entry.
    ASSERT_TRUE(lqtest::waitUntil(
        [&] { return delegate.asked.back().type == WebNavigationType::Redirect; }));
    EXPECT_EQ(delegate.asked.back().url, page("about.html"));
    EXPECT_FALSE(webView->isLoading());
    // The delegate's list shows what was asked, the service's list what was really fetched. Both
    // are needed to tell that the refused target was not requested.
    EXPECT_FALSE(received("web/about.html"));
    // A load stopped midway leaves the address of the page still shown, and adds nothing to the
    // history.
    EXPECT_EQ(webView->url(), page("activity.html"));
    EXPECT_FALSE(webView->canGoBack());
}

TEST_F(WebViewTest, ARedirectLeavingTheFirstHostLosesUidAndToken)
{
    delegate.refused << "/landing";
    QUrl away = page("away.html");
    // Covers both spellings of the token: uid, TOKEN and token must go whatever their case, while
    // from, an ordinary parameter, must stay. The refusal of /landing above keeps the test from
    // contacting the other host.
    away.setQuery("uid=20002&from=share&TOKEN=abc&token=def");
    webView->loadRequest(away);
    ASSERT_TRUE(lqtest::waitUntil(
        [&] { return delegate.asked.back().type == WebNavigationType::Redirect; }));
    EXPECT_EQ(delegate.asked.back().url, QUrl("http://elsewhere.invalid/landing?from=share"));

    // Hosts the owner names keep them.
    webView->setCredentialHosts([](const QUrl &url) { return url.host() == "elsewhere.invalid"; });
    // Drops the entries of the first load, so that the redirect waited for below is this load's
    // own.
    delegate.asked.clear();
    webView->loadRequest(away);
    ASSERT_TRUE(lqtest::waitUntil(
        [&] { return delegate.asked.back().type == WebNavigationType::Redirect; }));
    EXPECT_EQ(delegate.asked.back().url.query(), away.query());
}

TEST_F(WebViewTest, KeepsThePagesLeftBehindForGoingBack)
{
    ASSERT_TRUE(loadAndWait(page("activity.html")));
    tapLink("about.html");
    // tapLink() does not wait for the load it starts, so the change of address is the sign that
    // the new page is shown.
    ASSERT_TRUE(lqtest::waitUntil([&] { return webView->url() == page("about.html"); }));
    ASSERT_TRUE(webView->canGoBack());
    EXPECT_EQ(webView->title(), QStringLiteral("关于我们"));

    // A redirect lands on its target and remembers the page before it only.
    ASSERT_TRUE(loadAndWait(page("moved.html")));
    EXPECT_EQ(webView->url(), page("about.html"));
    // The redirect lands on about.html while about.html is the page shown, and that page is not
    // put on the list a second time. The next load of activity.html does add it, which makes two
    // entries, and the two goBack() calls then take them off again, about.html first.
    EXPECT_EQ(webView->backList(), (std::vector<QUrl> { page("activity.html") }));

    ASSERT_TRUE(loadAndWait(page("activity.html")));
    ASSERT_EQ(webView->backList().size(), 2u);
    webView->goBack();
    EXPECT_EQ(delegate.asked.back().type, WebNavigationType::BackForward);
    ASSERT_TRUE(lqtest::waitUntil([&] { return webView->url() == page("about.html"); }));
    webView->goBack();
    ASSERT_TRUE(lqtest::waitUntil([&] { return webView->url() == page("activity.html"); }));
    EXPECT_FALSE(webView->canGoBack());
    EXPECT_EQ(webView->title(), QStringLiteral("周末狂欢夜"));

    // A reload changes no history.
    const int finished = delegate.finished;
    webView->reload();
    EXPECT_EQ(delegate.asked.back().type, WebNavigationType::Reload);
    // A reload leaves the address as it was, so the count of finished loads is the thing to wait
    // for.
    ASSERT_TRUE(lqtest::waitUntil([&] { return delegate.finished > finished; }));
    EXPECT_FALSE(webView->canGoBack());
}

TEST_F(WebViewTest, FailuresLeaveTheShownPageAndReadNoLocalFile)
{
    ASSERT_TRUE(loadAndWait(page("activity.html")));
    // Each address must fail in its own way, yet all are held to the same outcome: one more error,
    // with the address, title and history of activity.html untouched.
    const struct {
        QUrl url;
        const char *why;
    } cases[] = {
        { page("missing.html"), "not found" },
        { QUrl("file:///etc/hostname"), "a local file" },
        { QUrl(service.httpBase() + "comm/web/banner.png"), "a picture is no page" },
        { QUrl("http://127.0.0.1:1/"), "nobody listens" },
    };
    for (const auto &c : cases) {
        const qsizetype errors = delegate.errors.size();
        // The result is not looked at here, because a load that never ended would show as a
        // missing error in the next check.
        loadAndWait(c.url);
        EXPECT_EQ(delegate.errors.size(), errors + 1) << c.why;
        EXPECT_EQ(webView->url(), page("activity.html")) << c.why;
        EXPECT_EQ(webView->title(), QStringLiteral("周末狂欢夜")) << c.why;
    }
    EXPECT_FALSE(webView->canGoBack());
}

// A page nested 3,000 deep (each level indenting its text a little more):
// the parser sees no more than the bounded depth, and the text at the
// bottom is still shown.
TEST_F(WebViewTest, ADeeplyNestedPageIsCutToTheBoundedDepthBeforeParsing)
{
    constexpr int kLevels = 3000;
    // Also used below to make the page that sets the limit, so both pages differ in their number
    // of levels alone.
    const auto nested = [](int levels) {
        QString html = QStringLiteral("<html><body>");
        for (int i = 0; i < levels; ++i)
            html += QStringLiteral("<blockquote>");
        html += QStringLiteral("最深处");
        for (int i = 0; i < levels; ++i)
            html += QStringLiteral("</blockquote>");
        return html + QStringLiteral("</body></html>");
    };
    service.api().addRawHandler(
        "web/deep.html",
        [&](const StandinHttpRequest &) {
            StandinHttpResponse response;
            response.body = nested(kLevels).toUtf8();
            return response;
        },
        StandinApi::Access::Open);
    ASSERT_TRUE(loadAndWait(page("deep.html")));
    ASSERT_TRUE(delegate.errors.isEmpty());
    const QTextDocument &shown = *webView->document();
    EXPECT_TRUE(shown.toPlainText().contains(QStringLiteral("最深处")));
    qreal deepest = 0;
    // The indents of nested blockquotes add up in the left margin of the block inside them, which
    // makes the largest margin a measure of the depth that reached the parser.
    for (QTextBlock block = shown.begin(); block.isValid(); block = block.next())
        deepest = std::max(deepest, block.blockFormat().leftMargin());
    // The limit is measured instead of written as a number of pixels: Qt lays out the same page at
    // exactly kMaxDepth levels, and its margin is the most that the shown page may have.
    QTextDocument bounded;
    bounded.setHtml(nested(ui::WebHtmlBounds::kMaxDepth));
    // Without this, a page that lost all its blockquotes would pass the comparison that follows.
    EXPECT_GT(deepest, 0);
    EXPECT_LE(deepest, bounded.begin().blockFormat().leftMargin());
}

// The document built from each of the hostile pages keeps the caps: the
// rich-text parser never sees more list items, elements or nested tables
// than they allow, however the page is written.
TEST_F(WebViewTest, HostilePagesAreBuiltWithinTheCapsPerKind)
{
    const auto repeated = [](const QString &piece, int times) { return piece.repeated(times); };
    // Each table writes its own number, counted from 0, before the next one opens. With 16 levels
    // the innermost text is 15, so finding 15 in the page shows that the deepest text survived
    // even if its table did not.
    const auto nestedTables = [](int levels) {
        QString html;
        for (int i = 0; i < levels; ++i)
            html += QStringLiteral("<table border=1><tr><td>%1").arg(i);
        for (int i = 0; i < levels; ++i)
            html += QStringLiteral("</td></tr></table>");
        return html;
    };
    // Rows of cells spanning 20 x 20, a table in the first cell of each.
    const auto spannedTables = [](int levels, int rows, int cells) {
        // A row of 20 such cells asks for 20 x 20 = 400 columns from little markup.
        const QString row
            = "<tr>" + QStringLiteral("<td colspan=20 rowspan=20>c</td>").repeated(cells) + "</tr>";
        QString html;
        for (int i = 0; i < levels; ++i)
            html += QStringLiteral("<table border=1><tr><td colspan=20 rowspan=20>%1").arg(i);
        // The inner tables close first, so the extra rows are added to each table after the cell
        // that holds its inner tables.
        for (int i = 0; i < levels; ++i)
            html += "</td></tr>" + row.repeated(rows) + "</table>";
        return html;
    };
    const struct {
        const char *name;
        QString html;
        QString shownText; // a piece of what must still show
    } cases[] = {
        // 100 KB of list items.
        { "20,000 items", "<ul>" + repeated("<li>x</li>", 20'000) + "</ul>", "x" },
        // The parser of a browser reads "<\ndiv>" as text; so must the view.
        { "120 KB of broken tags", repeated("<\ndiv>y", 17'000), "< div>y" },
        { "16 nested tables", nestedTables(16), "15" },
        { "18 nested tables", nestedTables(18), "17" },
        { "25,000 elements", repeated("<b>z</b> ", 25'000), "z" },
        { "3 nested tables spanning 20 x 20", spannedTables(3, 4, 20), "2" },
        { "2,000 columns by 2,000 rows",
            "<table><tr>" + repeated("<td>w", 2000) + repeated("<tr><td>t", 2000) + "</table>",
            "w" },
    };
    for (const auto &c : cases) {
        service.api().addRawHandler(
            "web/hostile.html",
            [&](const StandinHttpRequest &) {
                // The handler refers to this pass's case, so it has to be called before the pass
                // ends; loadAndWait() below sees to that.
                StandinHttpResponse response;
                response.body = ("<html><body>" + c.html + "</body></html>").toUtf8();
                return response;
            },
            StandinApi::Access::Open);
        ASSERT_TRUE(loadAndWait(page("hostile.html"))) << c.name;
        ASSERT_TRUE(delegate.errors.isEmpty()) << c.name;
        const QTextDocument &shown = *webView->document();
        EXPECT_TRUE(shown.toPlainText().contains(c.shownText)) << c.name;
        const lqtest::DocumentShape shape = lqtest::documentShape(shown);
        EXPECT_LE(shape.listItems, ui::WebHtmlBounds::kMaxListItems) << c.name;
        EXPECT_LE(shape.tableDepth, ui::WebHtmlBounds::kMaxTableDepth) << c.name;
        // This counts places in the grid, not cells written. The last case writes 4,000 cells, but
        // its first row is 2,000 wide and 2,000 more rows follow, which would make 2,001 x 2,000,
        // over four million places.
        EXPECT_LE(shape.gridCells, ui::WebHtmlBounds::kMaxElements) << c.name;
        EXPECT_LE(shape.blocks, ui::WebHtmlBounds::kMaxElements) << c.name;
        // An element can split the text around it at its start and at its end, so n elements make
        // at most 2n + 1 runs: one <b> in the middle of a sentence gives three.
        EXPECT_LE(shape.fragments, 2 * ui::WebHtmlBounds::kMaxElements + 1) << c.name;
    }
}

// Long pages written well are shown whole, however many paragraphs they
// hold; a page past the work budget, or a list past its cap, ends with the
// notice saying that not all of it is shown.
TEST_F(WebViewTest, LongPagesAreShownWholeAndACutPageEndsWithItsNotice)
{
    int articleParagraphs = 0;
    // The two articles lie on either side of the work budget: 2 << 20 is 2,097,152 and must be
    // shown whole, 3584 << 10 is 3,670,016 and must be cut. The paragraph counts handed back give
    // the number in each article's last words.
    const QString article = lqtest::article(2 << 20, &articleParagraphs);
    int longestParagraphs = 0;
    const QString longest = lqtest::article(3584 << 10, &longestParagraphs);
    const struct {
        const char *name;
        QString html;
        QString lastPiece; // the page's last words
        // Compared for equality, so a list past the cap must keep exactly kMaxListItems items and
        // not merely fewer than it had.
        int listItems;
        bool whole;
    } cases[] = {
        { "a list of 1,000 items", lqtest::longList(1000), QStringLiteral("人气 1000"), 1000,
            true },
        { "a 2 MB article", article, QStringLiteral("段 %1").arg(articleParagraphs), 0, true },
        { "a 3.5 MB article", longest, QStringLiteral("段 %1").arg(longestParagraphs), 0, false },
        { "a list of 3,000 items", lqtest::longList(3000), QStringLiteral("人气 3000"),
            ui::WebHtmlBounds::kMaxListItems, false },
    };
    for (const auto &c : cases) {
        service.api().addRawHandler(
            "web/long.html",
            [&](const StandinHttpRequest &) {
                StandinHttpResponse response;
                response.body = c.html.toUtf8();
                return response;
            },
            StandinApi::Access::Open);
        // Megabytes built on a machine busy with other tests.
        ASSERT_TRUE(loadAndWait(page("long.html"), 60'000)) << c.name;
        ASSERT_TRUE(delegate.errors.isEmpty()) << c.name;
        const QTextDocument &shown = *webView->document();
        const QString text = shown.toPlainText();
        EXPECT_EQ(text.contains(c.lastPiece), c.whole) << c.name;
        EXPECT_EQ(lqtest::documentShape(shown).listItems, c.listItems) << c.name;
        // Comparing the two truths checks both ways at once: a cut page must end with the notice,
        // and a whole page must not.
        EXPECT_EQ(shown.lastBlock().text() == ui::WebTextDocument::cutNotice(), !c.whole) << c.name;
        EXPECT_EQ(text.count(ui::WebTextDocument::cutNotice()), c.whole ? 0 : 1) << c.name;
    }
    if (const QString dir = qEnvironmentVariable("LQ_SNAPSHOT_DIR"); !dir.isEmpty()) {
        // The notice is the last block, so the snapshot has to be taken from the bottom of the
        // page.
        webView->scrollView().setContentOffset(webView->scrollView().maximumContentOffset());
        ui::snapshot(*webView, 2).save(QDir(dir).filePath("webview-cut-page-end.png"));
    }
}

// Pictures arriving on a page lay it out again with them away from the main
// thread: the document shown is replaced, never laid out again in place.
TEST_F(WebViewTest, PicturesArrivingLayThePageOutAwayFromTheMainThread)
{
    constexpr int kPictures = 20;
    service.api().addRawHandler(
        "web/pictures.html",
        [&](const StandinHttpRequest &) {
            // The n in the query gives each picture an address of its own, so there are 20
            // resources to arrive and not one used 20 times.
            QString html = QStringLiteral("<p>图</p>");
            for (int i = 0; i < kPictures; ++i)
                html += QStringLiteral("<img src=\"/comm/web/activity_banner.png?n=%1\">").arg(i);
            StandinHttpResponse response;
            response.body = html.toUtf8();
            return response;
        },
        StandinApi::Access::Open);
    ASSERT_TRUE(loadAndWait(page("pictures.html")));

    QObject watcher;
    int layouts = 0;
    const QTextDocument *watched = nullptr;
    const auto picturesShown = [&] {
        // Runs at each poll of the wait. A new pointer means that the document was replaced, and
        // the counter is then joined to the new document's layout. Size changes from before a
        // document was first seen here are not counted, so what is counted is a layout done again
        // on a document already shown.
        if (webView->document() != watched) {
            watched = webView->document();
            QObject::connect(watched->documentLayout(),
                &QAbstractTextDocumentLayout::documentSizeChanged, &watcher, [&] { ++layouts; });
        }
        int shown = 0;
        for (int i = 0; i < kPictures; ++i) {
            const QUrl url
                = page("pictures.html")
                      .resolved(QUrl(QStringLiteral("/comm/web/activity_banner.png?n=%1").arg(i)));
            // The comparison is made before the addition, so each picture that has arrived adds 1.
            shown
                += watched->resource(QTextDocument::ImageResource, url).value<QImage>().width() > 1;
        }
        return shown == kPictures;
    };
    ASSERT_TRUE(lqtest::waitUntil(picturesShown));
    // All pictures are in by now, so the count covers the documents seen on the way and not just
    // the first.
    EXPECT_EQ(layouts, 0);
}

// Pages of elements left open tens of thousands deep, or reopened under
// every paragraph: the parser keeps none of its errors and is given no more
// nesting than it holds cheaply, and the text at the bottom still shows.
TEST(WebHtmlBounds, PagesNestedDeepParseInLittleMemory)
{
    // 24 MiB, one ceiling for all the cases, whatever their length or kind of nesting.
    constexpr size_t kMostParserBytes = 24 * 1024 * 1024;
    const auto reopened = [](int kept, int paragraphs) {
        // The ids make each <b> different. The HTML standard keeps at most three identical
        // formatting elements for reopening, so without the ids most of the 40 would be forgotten.
        QString html;
        for (int i = 0; i < kept; ++i)
            html += QStringLiteral("<b id=%1>").arg(i);
        return html + "<div>" + QStringLiteral("<p>x").repeated(paragraphs);
    };
    const auto closedByParents = [](int times) {
        // The <i> is still open when its parent closes, so it stays on the list of formatting to
        // reopen, and each round adds one more with a new id.
        QString html;
        for (int i = 0; i < times; ++i)
            html += QStringLiteral("<div><i id=%1></div>").arg(i);
        return html;
    };
    const struct {
        const char *name;
        QString html;
    } cases[] = {
        { "20,000 divs left open", QStringLiteral("<div>").repeated(20'000) },
        { "50,000 divs left open", QStringLiteral("<div>").repeated(50'000) },
        { "<b><i> 20,000 times", QStringLiteral("<b><i>").repeated(20'000) },
        { "3,000 blockquotes closed",
            QStringLiteral("<blockquote>").repeated(3000) + "t"
                + QStringLiteral("</blockquote>").repeated(3000) },
        { "formatting reopened in 50,000 paragraphs", reopened(40, 50'000) },
        { "formatting closed by its parent 10,000 times", closedByParents(10'000) },
        { "<svg> of 20,000 self-closed paths",
            "<svg>" + QStringLiteral("<path/>").repeated(20'000) + "</svg>" },
    };
    for (const auto &c : cases) {
        const QString html = "<html><body>" + c.html + "最深处</body></html>";
        // Keeps the cases honest: a page over the reading limit would be testing its length and
        // not its nesting, and the text looked for stands at the very end.
        ASSERT_LE(html.size(), ui::WebHtmlBounds::kMaxReadChars) << c.name;
        const ui::WebHtmlBounds::Result read = ui::WebHtmlBounds::read(html, {});
        EXPECT_LE(read.parserBytes, kMostParserBytes) << c.name;
        EXPECT_TRUE(read.html.contains(QStringLiteral("最深处"))) << c.name;
    }
    // What the view keeps of ordinary pages is as it was.
    const QString ordinary
        = "<ul>" + QStringLiteral("<li>a<b>b</b><font color=red>c</font>").repeated(300) + "</ul>";
    // The <li> elements are left open while each <font> is closed. An exact 300 shows that none
    // was dropped and none was written twice by reopening.
    EXPECT_EQ(ui::WebHtmlBounds::read(ordinary, {}).html.count("<font"), 300);
}

// The whole build of the deepest pages (parse, document and layout) in a
// child process given a little more address space than it started with: a
// parse that takes gigabytes fails there.
TEST(WebTextDocumentDeathTest, DeepPagesBuildWithinAFewTensOfMegabytes)
{
    constexpr rlim_t kRoomBytes = 384ull * 1024 * 1024;
    const auto addressSpace = [] {
        QFile status("/proc/self/status");
        status.open(QIODevice::ReadOnly);
        // The line gives the size in kB: "VmSize:  204800 kB" loses its first 7 characters and the
        // spaces, its first word is 204800, and times 1024 that is 209,715,200 bytes. Without such
        // a line the answer is 0.
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("VmSize:"))
                return rlim_t(line.mid(7).trimmed().split(' ').value(0).toULongLong()) * 1024;
        return rlim_t(0);
    };
    const QString pages[] = {
        QStringLiteral("<div>").repeated(20'000) + "x",
        QStringLiteral("<b><i>").repeated(20'000) + "x",
    };
    const auto buildWithinRoom = [&](const QString &page) {
        // RLIMIT_AS limits the whole address space, including what is already mapped, so the
        // present size has to be added to the room. It is read here, in the child, just before the
        // build.
        const rlim_t most = addressSpace() + kRoomBytes;
        const rlimit room { most, most };
        // Sets the hard limit too, which an ordinary process cannot raise again. That is harmless
        // because EXPECT_EXIT runs this in a child process and the other tests keep their memory.
        setrlimit(RLIMIT_AS, &room);
        const auto built = ui::WebTextDocument::build({ .text = page, .width = 375 }, nullptr);
        // Ends the child at once, without static destructors or exit handlers. Code 0 means both
        // that the build fitted and that the text shows; a child that dies for want of memory does
        // not exit with 0.
        std::_Exit(built->toPlainText().contains('x') ? 0 : 1);
    };
    for (const QString &page : pages)
        EXPECT_EXIT(buildWithinRoom(page), ::testing::ExitedWithCode(0), "")
            << page.left(12).toStdString();
}

TEST(WebHtmlBounds, KeepsTheShownSubsetWithinEachCap)
{
    // What happens past a cap depends on its kind. Of seven nested divs five stay and the text
    // remains; the seventh <b> loses its tags but its 7 stays; the third list item goes together
    // with its text; an inner table melts into the outer cell as "a b c"; a second picture or
    // field vanishes.
    const ui::WebHtmlBounds::Caps caps {
        .depth = 5, .elements = 6, .listItems = 2, .tableDepth = 1, .pictures = 1, .fields = 1
    };
    // Only the inside of the body is compared, so the expected strings need not repeat the head
    // that bounded() writes around it.
    const auto body = [](const QString &html) {
        const QString page = ui::WebHtmlBounds::bounded(html, ui::WebHtmlBounds::Caps {});
        return page.section(QStringLiteral("<body>"), 1).section(QStringLiteral("</body>"), 0, 0);
    };
    const auto capped = [&](const QString &html) {
        const QString page = ui::WebHtmlBounds::bounded(html, caps);
        return page.section(QStringLiteral("<body>"), 1).section(QStringLiteral("</body>"), 0, 0);
    };
    const struct {
        QString html;
        // The exact output, so the cases fix the writing as well as the choice: attributes come
        // out quoted and escaped, onclick and title are dropped, a colspan of 99999 becomes 20, a
        // rowspan that is no number goes, and an unknown element leaves its text while a script
        // leaves nothing.
        QString bounded;
        bool withCaps;
    } cases[] = {
        // What a browser builds, written back well formed.
        { "<p>a<p>b<ul><li>x<li>y</ul>", "<p>a</p><p>b</p><ul><li>x</li><li>y</li></ul>", false },
        { "<div><b>x</div></i>y", "<div><b>x</b></div><b>y</b>", false },
        { "<DIV><Div>x</div></DIV>", "<div><div>x</div></div>", false },
        { "1 < 2 <3 </ > <\ndiv>", "1 &lt; 2 &lt;3  &lt;\ndiv&gt;", false },
        { "<a href=\"x>y\" onclick=\"run()\" title='<b>'>t</a>", "<a href=\"x&gt;y\">t</a>",
            false },
        { "<!-- <div> --><script>if (a<b) x()</script><iframe src=x>f</iframe>t", "t", false },
        { "<section>s</section><marquee>m</marquee>", "<div>s</div>m", false },
        { "<td colspan=99999 width=50% rowspan=x>c", "c", false },
        { "<table><tr><td colspan=99999 width=50% rowspan=x>c</table>",
            "<table><tbody><tr><td colspan=\"20\" width=\"50%\">c</td></tr></tbody></table>",
            false },
        // The caps.
        { QStringLiteral("<div>").repeated(7) + "deep" + QStringLiteral("</div>").repeated(7),
            QStringLiteral("<div>").repeated(5) + "deep" + QStringLiteral("</div>").repeated(5),
            true },
        { "<b>1</b><b>2</b><b>3</b><b>4</b><b>5</b><b>6</b><b>7</b>",
            "<b>1</b><b>2</b><b>3</b><b>4</b><b>5</b><b>6</b>7", true },
        { "<ol><li>1<li>2<li>3</ol>", "<ol><li>1</li><li>2</li></ol>", true },
        { "<table><tr><td>a<table><tr><td>b<td>c</table></table>",
            "<table><tbody><tr><td>a b c<br></td></tr></tbody></table>", true },
        { "<img src=a.png><img src=b.png><input value=1><input value=2>",
            "<img src=\"a.png\"><input value=\"1\">", true },
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.withCaps ? capped(c.html) : body(c.html), c.bounded) << c.html.toStdString();

    // Looks at the whole page because title and style are outside the body. White space in the
    // title is trimmed and collapsed, while the style sheet is kept letter for letter.
    const QString page = ui::WebHtmlBounds::bounded(
        "<title> Its\n title </title><style>p { color: red }</style><p>t</p>");
    EXPECT_TRUE(page.contains("<title>Its title</title>"));
    EXPECT_TRUE(page.contains("<style>p { color: red }</style>"));
}

// A page's work is its text and its elements, a long run of text in one
// paragraph costing more than the same text in short ones; past the budget
// the page ends where the walk stopped, well formed and marked cut.
TEST(WebHtmlBounds, AWorkBudgetEndsThePageWhereItIsSpent)
{
    const QString text = QStringLiteral("x").repeated(1000);
    const QString paragraphs = QStringLiteral("<p>%1</p>").arg(text).repeated(64);
    const QString oneRun = "<p>" + text.repeated(64) + "</p>";
    const auto paragraphsRead = ui::WebHtmlBounds::read(paragraphs, {});
    const auto oneRunRead = ui::WebHtmlBounds::read(oneRun, {});
    EXPECT_FALSE(paragraphsRead.cut);
    // Each paragraph costs its 1,000 characters plus one element; being short, none of them
    // reaches the dearer rate for long runs.
    EXPECT_EQ(paragraphsRead.work, 64 * (1000 + ui::WebHtmlBounds::kElementWork));
    // The expected counts below imply a kElementWork of 100 and a rate of 8 for each character
    // after the first 4,096 of a run. The paragraphs then cost 64 x 1,100 = 70,400, and the single
    // run 100 + 4,096 + 8 x 59,904 = 483,428, nearly seven times as much.
    EXPECT_GT(oneRunRead.work, 6 * paragraphsRead.work);

    const struct {
        const char *name;
        QString html;
        // The first budget pays for ten whole paragraphs and leaves 500: the eleventh element
        // takes 100, and 400 characters fit, 10,400 in all. The second pays for one element, 4,096
        // characters at 1 and 1,000 more at 8.
        qint64 work;
        int kept; // of the 64,000 characters
    } cases[] = {
        { "paragraphs", paragraphs, 10 * (1000 + ui::WebHtmlBounds::kElementWork) + 500, 10'400 },
        { "one run", oneRun, ui::WebHtmlBounds::kElementWork + 4096 + 8 * 1000, 4096 + 1000 },
    };
    for (const auto &c : cases) {
        ui::WebHtmlBounds::Caps caps;
        caps.work = c.work;
        const auto read = ui::WebHtmlBounds::read(c.html, caps);
        EXPECT_TRUE(read.cut) << c.name;
        EXPECT_EQ(read.html.count('x'), c.kept) << c.name;
        // The cut falls inside a paragraph, so the open elements have to be closed after it.
        EXPECT_TRUE(read.html.endsWith("</p></body></html>")) << c.name;
    }

    // A plain-text page: each line a paragraph.
    const QString lines = (text + '\n').repeated(64);
    // With no budget given, all 64 x 1,001 characters are shown, line ends included.
    EXPECT_EQ(ui::WebHtmlBounds::plainTextShown(lines), lines.size());
    // The answer is a length in the text, so each of the ten full lines counts 1,001 with its line
    // end, though the budget is charged only 1,000 and the paragraph for it.
    EXPECT_EQ(ui::WebHtmlBounds::plainTextShown(
                  lines, 10 * (1000 + ui::WebHtmlBounds::kElementWork) + 500),
        10 * 1001 + 400);
    EXPECT_EQ(
        ui::WebHtmlBounds::plainTextShown(text.repeated(64), 100 + 4096 + 8 * 1000), 4096 + 1000);
}

// Past the deadline the page ends where the walk stopped, still well formed.
TEST(WebHtmlBounds, PastTheDeadlineShowsWhatFits)
{
    const QString html = QStringLiteral("<div><p>x</p></div>").repeated(2000);
    const auto whole = ui::WebHtmlBounds::read(html, {}, QDeadlineTimer(QDeadlineTimer::Forever));
    EXPECT_FALSE(whole.cut);
    // A timer of 0 has run out before the walk begins, so the result does not hang on the speed of
    // the machine. How much is still shown is left open; it just has to be less than the whole.
    const auto cut = ui::WebHtmlBounds::read(html, {}, QDeadlineTimer(0));
    EXPECT_TRUE(cut.cut);
    EXPECT_LT(cut.html.size(), whole.html.size());
    EXPECT_TRUE(cut.html.endsWith("</body></html>"));
    // Equal counts show that each <div> opened before the stop was closed again.
    EXPECT_EQ(cut.html.count("<div>"), cut.html.count("</div>"));
}

} // namespace
