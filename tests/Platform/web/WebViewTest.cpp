#include "WebView.h"
#include "ScrollView.h"
#include "Snapshot.h"
#include "StandinService.h"
#include "TestSupport.h"
#include "WebHtmlBounds.h"
#include "Window.h"

#include <QDir>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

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
        ASSERT_TRUE(service.start());
        window.addSubview(webView);
        webView->setDelegate(&delegate);
        window.layoutIfNeeded();
    }

    QUrl page(const QString &name) const
    {
        return QUrl(service.httpBase() + QStringLiteral("web/") + name);
    }

    bool loadAndWait(const QUrl &url)
    {
        const int before = delegate.finished + int(delegate.errors.size());
        webView->loadRequest(url);
        return lqtest::waitUntil(
            [&] { return delegate.finished + int(delegate.errors.size()) > before; });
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
    EXPECT_EQ(webView->evaluateScript(" document.title; "), QStringLiteral("周末狂欢夜"));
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
    EXPECT_EQ(hrefs,
        (QStringList { "/web/anchor_10001_zone", "/web/live_20001_room", "/web/diamond_recharge",
            "/web/account_lockWx", "about.html" }));

    const QUrl banner = page("activity.html").resolved(QUrl("/comm/web/activity_banner.png"));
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

TEST_F(WebViewTest, AsksBeforeEveryLoadAndARefusalLoadsNothing)
{
    delegate.refused << "/web/about.html";
    webView->loadRequest(page("about.html"));
    EXPECT_FALSE(webView->isLoading());

    ASSERT_TRUE(loadAndWait(page("activity.html")));
    tapLink("about.html");
    ASSERT_FALSE(delegate.asked.empty());
    EXPECT_EQ(delegate.asked.back().url, page("about.html"));
    EXPECT_EQ(delegate.asked.back().type, WebNavigationType::LinkClicked);
    EXPECT_FALSE(webView->isLoading());

    // A redirect is asked for too: refusing it stops at the moved page.
    webView->loadRequest(page("moved.html"));
    ASSERT_TRUE(lqtest::waitUntil(
        [&] { return delegate.asked.back().type == WebNavigationType::Redirect; }));
    EXPECT_EQ(delegate.asked.back().url, page("about.html"));
    EXPECT_FALSE(webView->isLoading());
    EXPECT_FALSE(received("web/about.html"));
    EXPECT_EQ(webView->url(), page("activity.html"));
    EXPECT_FALSE(webView->canGoBack());
}

TEST_F(WebViewTest, ARedirectLeavingTheFirstHostLosesUidAndToken)
{
    delegate.refused << "/landing";
    QUrl away = page("away.html");
    away.setQuery("uid=20002&from=share&TOKEN=abc&token=def");
    webView->loadRequest(away);
    ASSERT_TRUE(lqtest::waitUntil(
        [&] { return delegate.asked.back().type == WebNavigationType::Redirect; }));
    EXPECT_EQ(delegate.asked.back().url, QUrl("http://elsewhere.invalid/landing?from=share"));

    // Hosts the owner names keep them.
    webView->setCredentialHosts([](const QUrl &url) { return url.host() == "elsewhere.invalid"; });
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
    ASSERT_TRUE(lqtest::waitUntil([&] { return webView->url() == page("about.html"); }));
    ASSERT_TRUE(webView->canGoBack());
    EXPECT_EQ(webView->title(), QStringLiteral("关于我们"));

    // A redirect lands on its target and remembers the page before it only.
    ASSERT_TRUE(loadAndWait(page("moved.html")));
    EXPECT_EQ(webView->url(), page("about.html"));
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
    ASSERT_TRUE(lqtest::waitUntil([&] { return delegate.finished > finished; }));
    EXPECT_FALSE(webView->canGoBack());
}

TEST_F(WebViewTest, FailuresLeaveTheShownPageAndReadNoLocalFile)
{
    ASSERT_TRUE(loadAndWait(page("activity.html")));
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
    for (QTextBlock block = shown.begin(); block.isValid(); block = block.next())
        deepest = std::max(deepest, block.blockFormat().leftMargin());
    QTextDocument bounded;
    bounded.setHtml(nested(ui::WebHtmlBounds::kMaxDepth));
    EXPECT_GT(deepest, 0);
    EXPECT_LE(deepest, bounded.begin().blockFormat().leftMargin());
}

TEST(WebHtmlBounds, DropsTagsPastTheDepthAndCountKeepingTextAndEverythingElse)
{
    const struct {
        QString html;
        int depth;
        int elements;
        QString bounded;
    } cases[] = {
        { "<div><div><div><div>deep</div></div></div></div>", 2, 100,
            "<div><div>deep</div></div>" },
        { "<b>1</b><b>2</b><b>3</b>", 9, 2, "<b>1</b><b>2</b>3" },
        // Paragraphs and items close each other, as the parser closes them.
        { "<p>a<p>b<ul><li>x<li>y</ul>", 2, 100, "<p>a</p><p>b</p><ul><li>x</li><li>y</li></ul>" },
        // An inner element left open is closed with its parent.
        { "<div><b>x</div></i>y", 9, 100, "<div><b>x</b></div>y" },
        { "<br><img src=a.png/><hr/>", 0, 100, "" },
        { "<a href=\"x>y\" title='<b>'>t</a>", 9, 100, "<a href=\"x>y\" title='<b>'>t</a>" },
        { "<!DOCTYPE html><!-- <div><div> --><script>if (a<b) x()</script>", 1, 100,
            "<!DOCTYPE html><!-- <div><div> --><script>if (a<b) x()</script>" },
        { "<div><script>x</script><style>p{}</style>t</div>", 1, 100, "<div>t</div>" },
        { "1 < 2 <3 </ >", 1, 100, "1 < 2 <3 </ >" },
        { "<DIV><Div>x</div></DIV>", 1, 100, "<DIV>x</DIV>" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(ui::WebHtmlBounds::bounded(c.html, c.depth, c.elements), c.bounded)
            << c.html.toStdString();
    const QString flat = QStringLiteral("<p>x</p>").repeated(ui::WebHtmlBounds::kMaxElements);
    EXPECT_EQ(ui::WebHtmlBounds::bounded(flat), flat);
}

} // namespace
