/*
 * Runs one navigation at a time from address to laid-out page. load() asks the delegate and starts
 * a fetch, pageArrived() turns a redirect into another load() or hands the body to show(), and
 * show() has the document built on a worker queue before showDocument() puts it on screen.
 * Pictures are fetched afterwards, and their arrival has the same page built again with them in
 * place. Two counters tell late answers apart: m_loadSerial drops page builds overtaken by a newer
 * load, m_pageSerial drops picture rebuilds of a page no longer shown.
 */
#include "WebView.h"

#include "ImageBounds.h"
#include "Log.h"
#include "ScrollView.h"
#include "TapGestureRecognizer.h"
#include "WebTextDocument.h"
#include "WorkQueue.h"

#include <QImage>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextFragment>
#include <QThread>

namespace ui
{

namespace
{

// Pages are read and laid out here, away from the main thread.
constexpr auto kPageQueue = "web_page_queue";

// Gate for pages and pictures alike: a local path, a data address or one without a host is
// refused. QUrl keeps the scheme in lower case, so the exact comparison also takes "HTTP".
bool isFetchable(const QUrl &url)
{
    return url.isValid() && !url.host().isEmpty()
        && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

// The charset named in the HTTP header wins; without a usable one, the bytes themselves are
// searched for a mark or a meta tag, and UTF-8 is the last resort.
QString decodeText(const WebFetch::Result &result)
{
    const QByteArray type = result.contentType.toLower();
    const qsizetype at = type.indexOf("charset=");
    if (at >= 0) {
        // Skips the 8 characters of "charset=", then cuts at the next parameter and drops quotes:
        // 'text/html; charset="gbk"; x=1' gives gbk.
        const QByteArray name = type.mid(at + 8).split(';').first().trimmed().replace('"', "");
        QStringDecoder decoder(name.constData());
        if (decoder.isValid())
            return decoder.decode(result.body);
    }
    QStringDecoder decoder = QStringDecoder::decoderForHtml(result.body);
    return decoder.isValid() ? QString(decoder.decode(result.body))
                             : QString::fromUtf8(result.body);
}

} // namespace

WebView::WebView(const QRectF &frame)
    : View(frame)
{
    setBackgroundColor(Qt::white);
    setClipsToBounds(true);
    m_scrollView = std::make_shared<ScrollView>(bounds());
    m_scrollView->setAlwaysBounceVertical(true);
    addSubview(m_scrollView);
    // The content view is as tall as the whole page and moves inside the scroll view, so tap
    // places are taken in its own coordinates, as linkTapped() expects.
    m_contentView = std::make_shared<WebContentView>();
    m_scrollView->addSubview(m_contentView);
    auto tap = std::make_shared<TapGestureRecognizer>([this](GestureRecognizer &recognizer) {
        linkTapped(recognizer.locationInView(m_contentView.get()));
    });
    m_contentView->addGestureRecognizer(tap);
}

WebView::~WebView()
{
    m_guard.end();
    // The content view is shared and may outlive this object, and even as a member it is destroyed
    // after m_document. It must let go of its plain pointer to the document first.
    m_contentView->setDocument(nullptr);
}

void WebView::loadRequest(const QUrl &url)
{
    load({ url, WebNavigationType::Other, {} });
}

// Loads the address shown, after redirects, not the one first asked for. Does nothing before the
// first page.
void WebView::reload()
{
    if (!m_url.isEmpty())
        load({ m_url, WebNavigationType::Reload, {} });
}

// The entry is only read here. remember() takes it off once the page is built, so a refused or
// failed step back leaves the history as it was.
void WebView::goBack()
{
    if (canGoBack())
        load({ m_backList.back(), WebNavigationType::BackForward, {} });
}

void WebView::stopLoading()
{
    // A build already queued cannot be recalled; the new serial makes its result be dropped when
    // it comes back. The page on screen and its picture fetches go on, and the delegate is not
    // told.
    ++m_loadSerial;
    m_building = false;
    m_pageFetch.reset();
}

QString WebView::title() const
{
    return m_document ? m_document->title() : QString();
}

// The pointer holds only until the next swapDocument(), which destroys the old document for a new
// page and also for each rebuild with pictures.
const QTextDocument *WebView::document() const
{
    return m_document.get();
}

// White space around the script and one closing semicolon are ignored, so " document.title; " is
// answered. Anything else gives a null string.
QString WebView::evaluateScript(const QString &script) const
{
    QString expression = script.trimmed();
    if (expression.endsWith(';'))
        expression.chop(1);
    if (expression.trimmed() == QLatin1String("document.title"))
        return title();
    return {};
}

std::vector<WebContentView::Link> WebView::links() const
{
    std::vector<WebContentView::Link> found = m_contentView->links();
    for (auto &link : found)
        link.rect = m_contentView->convertRectTo(link.rect, this);
    return found;
}

// Common entry of first loads, links, reloads, steps back and redirects. A non-empty
// redirectedFrom is what marks a redirect.
void WebView::load(const Navigation &navigation)
{
    const bool redirect = !navigation.redirectedFrom.empty();
    // Set just for the delegate's question, so that redirectedFrom() can be read from inside
    // webViewShouldStartLoad(), and emptied right after it.
    m_redirectedFrom = navigation.redirectedFrom;
    const bool allowed = !m_delegate
        || m_delegate->webViewShouldStartLoad(
            *this, navigation.url, redirect ? WebNavigationType::Redirect : navigation.type);
    m_redirectedFrom.clear();
    // A refusal returns before the serial or the fetch is touched, so a load already running is
    // not disturbed.
    if (!allowed)
        return;
    // Kept through a whole chain of redirects: redirectTarget() compares each hop with the host
    // the chain started from, not with the hop before.
    if (!redirect)
        m_chainHost = navigation.url.host();
    // From here on the earlier load is overtaken, even when the new address turns out not to be
    // fetchable and fails at once.
    ++m_loadSerial;
    m_building = false;
    if (!isFetchable(navigation.url)) {
        LQLog(QStringLiteral("--->网页地址无法加载: ") + navigation.url.scheme());
        fail(QStringLiteral("unsupported address"));
        return;
    }
    m_pageFetch = WebFetch::start(navigation.url, kPageByteLimit,
        [this, navigation](const WebFetch::Result &result) { pageArrived(navigation, result); });
    // Told for each hop: a page reached through two redirects reports three starts and at most one
    // finish.
    if (m_delegate)
        m_delegate->webViewDidStartLoad(*this);
}

void WebView::pageArrived(const Navigation &navigation, const WebFetch::Result &result)
{
    // Taken out of the member because load() may put the next hop's fetch there. The finished one
    // lives until this method returns.
    std::unique_ptr<WebFetch> finished = std::move(m_pageFetch);
    if (!result.redirect.isEmpty()) {
        // The list holds the addresses already left behind, so with a limit of 5 the fifth
        // redirect is still followed and the sixth fails.
        if (navigation.redirectedFrom.size() >= size_t(kMaxRedirects)) {
            fail(QStringLiteral("too many redirects"));
            return;
        }
        // The redirect is a load of its own, asked for like any other; the
        // history keeps the kind of the navigation that led to it.
        Navigation next { redirectTarget(result.redirect), navigation.type,
            navigation.redirectedFrom };
        next.redirectedFrom.push_back(navigation.url);
        load(next);
        return;
    }
    if (!result.error.isEmpty()) {
        fail(result.error);
        return;
    }
    const QByteArray type = result.contentType.toLower();
    // An answer without a content type passes and is read as HTML. Anything named as neither text
    // nor XHTML, such as a PDF, is refused before decoding.
    if (!type.isEmpty() && !type.startsWith("text/") && !type.startsWith("application/xhtml")) {
        fail(QStringLiteral("unsupported content"));
        return;
    }
    show(navigation, result);
}

// Removes the "uid" and "token" items from a redirect that leaves the trusted hosts. The predicate
// decides when one is set, otherwise the host must equal m_chainHost.
QUrl WebView::redirectTarget(const QUrl &target) const
{
    const bool trusted = m_isCredentialHost
        ? m_isCredentialHost(target)
        : target.host().compare(m_chainHost, Qt::CaseInsensitive) == 0;
    if (trusted || !target.hasQuery())
        return target;
    QStringList kept;
    for (const QString &item : target.query(QUrl::FullyEncoded).split('&')) {
        // The name is decoded before comparing, so "%75id" counts as "uid". The item itself is
        // kept in its encoded form: "uid=7&lang=en&token=x" becomes "lang=en".
        const QString name = QUrl::fromPercentEncoding(item.section('=', 0, 0).toUtf8()).trimmed();
        if (name.compare(QLatin1String("uid"), Qt::CaseInsensitive) != 0
            && name.compare(QLatin1String("token"), Qt::CaseInsensitive) != 0)
            kept << item;
    }
    QUrl stripped = target;
    // A null string removes the query together with its question mark; an empty one would leave
    // the mark behind.
    stripped.setQuery(kept.isEmpty() ? QString() : kept.join('&'), QUrl::StrictMode);
    return stripped;
}

// The page on screen, its address and the history stay as they are; only the fetch is dropped and
// the delegate told.
void WebView::fail(const QString &error)
{
    m_pageFetch.reset();
    if (m_delegate)
        m_delegate->webViewDidFailLoad(*this, error);
}

// Called when a new page is ready, while m_url still holds the page being left. With A shown, a
// link to B makes the list [A]; going back to A empties it again, and B is not added.
void WebView::remember(const Navigation &navigation, const QUrl &arrivedUrl)
{
    switch (navigation.type) {
    case WebNavigationType::BackForward:
        if (!m_backList.empty())
            m_backList.pop_back();
        break;
    case WebNavigationType::Reload:
        break;
    default:
        // Loading the address already shown adds no entry, so going back does not lead to the same
        // page.
        if (!m_url.isEmpty() && m_url != arrivedUrl)
            m_backList.push_back(m_url);
    }
    m_url = arrivedUrl;
}

void WebView::show(const Navigation &navigation, const WebFetch::Result &result)
{
    auto page = std::make_shared<WebTextDocument::Page>(
        WebTextDocument::Page { .text = decodeText(result),
            .plain = result.contentType.toLower().startsWith("text/plain"),
            .base = result.url,
            .width = bounds().width() });
    // A slot shared by the two lambdas: the worker fills it, the calling thread empties it
    // afterwards.
    auto built = std::make_shared<std::unique_ptr<WebTextDocument>>();
    const quint64 serial = m_loadSerial;
    // The fetch is over by now; this keeps isLoading() true until the document is shown.
    m_building = true;
    WorkQueue::named(QString::fromLatin1(kPageQueue))
        .runGuarded(
            m_guard.token(),
            [page, built, shownOn = QThread::currentThread()] {
                *built = WebTextDocument::build(*page, shownOn);
            },
            [this, page, built, serial, navigation, arrivedUrl = result.url] {
                // A newer load or stopLoading() has changed the serial, so this page must touch
                // neither history nor screen.
                if (serial != m_loadSerial || !*built)
                    return;
                m_building = false;
                // Set before showDocument(), since imageArrived() and rebuildWithPictures() work
                // from it.
                m_page = page;
                // The address and the history change with the page shown.
                remember(navigation, arrivedUrl);
                showDocument(std::move(*built));
                if (m_delegate)
                    m_delegate->webViewDidFinishLoad(*this);
            });
}

void WebView::showDocument(std::unique_ptr<WebTextDocument> document)
{
    // Cleared before the swap: laying out the new document may already ask for pictures through
    // fetchImage(), and clearing later would throw those fetches away.
    m_imageFetches.clear();
    m_pictures.clear();
    ++m_pageSerial;
    // A rebuild of the old page returns early on its outdated serial without resetting this flag,
    // so it is reset here; otherwise the new page would never get its pictures.
    m_rebuilding = false;
    m_picturesWaiting = false;
    swapDocument(std::move(document));
    m_scrollView->setContentOffset(m_scrollView->minimumContentOffset());
    fetchImages();
}

void WebView::swapDocument(std::unique_ptr<WebTextDocument> document)
{
    // The content view lets go before the assignment below destroys the document it points to. The
    // callback is then set ahead of the layout, which may need it. The document must not be null.
    m_contentView->setDocument(nullptr);
    m_document = std::move(document);
    m_document->setImageWanted([this](const QUrl &url) { fetchImage(url); });
    m_contentView->setDocument(m_document.get());
    layoutDocument();
}

// Laying a page out again costs as much as building it: the page is built
// again away from the main thread with the pictures arrived so far, one build
// at a time, and the pictures arriving meanwhile wait for the next.
void WebView::rebuildWithPictures()
{
    if (m_rebuilding) {
        m_picturesWaiting = true;
        return;
    }
    m_rebuilding = true;
    // A copy, because m_page is shared and constant, and its pictures stay empty. The worker gets
    // its own snapshot of the pictures and the width.
    auto page = std::make_shared<WebTextDocument::Page>(*m_page);
    page->pictures = m_pictures;
    page->width = bounds().width();
    auto built = std::make_shared<std::unique_ptr<WebTextDocument>>();
    WorkQueue::named(QString::fromLatin1(kPageQueue))
        .runGuarded(
            m_guard.token(),
            [page, built, shownOn = QThread::currentThread()] {
                *built = WebTextDocument::build(*page, shownOn);
            },
            [this, built, serial = m_pageSerial] {
                if (serial != m_pageSerial)
                    return;
                // Cleared before the call below, which would otherwise only set the waiting flag
                // again. Three pictures arriving during one build cost one further build, not
                // three.
                m_rebuilding = false;
                if (*built)
                    swapDocument(std::move(*built));
                if (std::exchange(m_picturesWaiting, false))
                    rebuildWithPictures();
            });
}

void WebView::fetchImages()
{
    // Pictures with a given size are asked for only when drawn; fetch them all
    // now so the page is complete however it is shown.
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat())
                fetchImage(m_document->baseUrl().resolved(QUrl(format.toImageFormat().name())));
        }
    }
}

void WebView::fetchImage(const QUrl &url)
{
    // Entries stay after the answer has come, so a picture is asked for once per page, however
    // often it appears and even if it failed.
    if (!isFetchable(url) || m_imageFetches.contains(url))
        return;
    // Started from inside the document's layout: the fetch only begins here,
    // its answer comes on a later turn.
    m_imageFetches.insert(url,
        WebFetch::start(url, kImageByteLimit,
            [this](const WebFetch::Result &result) { imageArrived(result); }));
}

void WebView::imageArrived(const WebFetch::Result &result)
{
    if (!result.ok() || !m_document || !m_page)
        return;
    // Decoded no wider than the page shows it.
    const qreal widest = m_document->textWidth() - 2 * kDocumentMargin;
    const QImage image = ImageBounds::read(result.body,
        widest > 0 ? QSize(int(widest), ImageBounds::kLargestShownSide)
                   : ImageBounds::kLargestShown);
    if (image.isNull())
        return;
    m_pictures.insert(result.url, image);
    rebuildWithPictures();
}

void WebView::linkTapped(const QPointF &pointInContent)
{
    const QString href = m_contentView->linkAt(pointInContent);
    // Links within the page are ignored. Others are resolved against the address shown: on /a/b,
    // "c" leads to /a/c.
    if (href.isEmpty() || href.startsWith('#'))
        return;
    load({ m_url.resolved(QUrl(href)), WebNavigationType::LinkClicked, {} });
}

void WebView::layoutSubviews()
{
    m_scrollView->setFrame(bounds());
    layoutDocument();
}

// Brings the document's width, the content view's frame and the scrollable size into line. Runs
// after each swap and each layout of this view; without a document the height is 0.
void WebView::layoutDocument()
{
    const qreal width = bounds().width();
    qreal height = 0;
    if (m_document) {
        // A new width lays the whole page out again: only when it changes.
        if (m_document->textWidth() != width)
            m_document->setTextWidth(width);
        height = m_document->size().height();
    }
    m_contentView->setFrame(QRectF(0, 0, width, height));
    m_contentView->setNeedsDisplay();
    m_scrollView->setContentSize(QSizeF(width, height));
}

} // namespace ui
