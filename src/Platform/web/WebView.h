#pragma once

#include "Guard.h"
#include "View.h"
#include "WebContentView.h"
#include "WebFetch.h"
#include "WebTextDocument.h"
#include "WebViewDelegate.h"

#include <QHash>
#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

namespace ui
{

class ScrollView;

// A page viewer: fetches a page over HTTP(S), shows its HTML as rich text
// (text, links and pictures fetched the same way; no scripts, no style
// sheets from outside, nothing read from local files), scrolls it, asks the
// delegate before every load and keeps the pages left behind for going back.
class WebView : public View
{
public:
    static constexpr qint64 kPageByteLimit = 4 * 1024 * 1024;
    static constexpr qint64 kImageByteLimit = 8 * 1024 * 1024;
    static constexpr int kMaxRedirects = 5;
    static constexpr qreal kDocumentMargin = WebTextDocument::kMargin;

    explicit WebView(const QRectF &frame = {});
    ~WebView() override;

    void setDelegate(WebViewDelegate *delegate) { m_delegate = delegate; }
    // The hosts that may see the "uid" and "token" a page address carries: a
    // redirect anywhere else goes without them. Unset: the host first loaded.
    void setCredentialHosts(std::function<bool(const QUrl &)> isCredentialHost)
    {
        m_isCredentialHost = std::move(isCredentialHost);
    }
    WebViewDelegate *delegate() const { return m_delegate; }

    void loadRequest(const QUrl &url);
    void reload();
    void stopLoading();
    bool canGoBack() const { return !m_backList.empty(); }
    void goBack();

    bool isLoading() const { return m_pageFetch != nullptr || m_building; }
    // While a redirect is asked for: the addresses that led to it, the one
    // first loaded first. Empty while any other load is asked for.
    const std::vector<QUrl> &redirectedFrom() const { return m_redirectedFrom; }
    // The page shown (after redirects); empty before the first load.
    QUrl url() const { return m_url; }
    const std::vector<QUrl> &backList() const { return m_backList; }
    QString title() const;
    // Pages run no scripts; the one expression answered is "document.title".
    QString evaluateScript(const QString &script) const;

    ScrollView &scrollView() const { return *m_scrollView; }
    // The page's laid-out document (null before the first page).
    const QTextDocument *document() const;
    // The page's links, with their places in this view's coordinates.
    std::vector<WebContentView::Link> links() const;

    void layoutSubviews() override;

private:
    struct Navigation {
        QUrl url;
        WebNavigationType type = WebNavigationType::Other;
        std::vector<QUrl> redirectedFrom;
    };

    void load(const Navigation &navigation);
    void pageArrived(const Navigation &navigation, const WebFetch::Result &result);
    void fail(const QString &error);
    void show(const Navigation &navigation, const WebFetch::Result &result);
    void showDocument(std::unique_ptr<WebTextDocument> document);
    void swapDocument(std::unique_ptr<WebTextDocument> document);
    void rebuildWithPictures();
    void remember(const Navigation &navigation, const QUrl &arrivedUrl);
    void fetchImages();
    void fetchImage(const QUrl &url);
    void imageArrived(const WebFetch::Result &result);
    void linkTapped(const QPointF &pointInContent);
    void layoutDocument();

    QUrl redirectTarget(const QUrl &target) const;

    WebViewDelegate *m_delegate = nullptr;
    std::function<bool(const QUrl &)> m_isCredentialHost;
    QString m_chainHost; // of the load the current redirects started from
    std::vector<QUrl> m_redirectedFrom;
    std::shared_ptr<ScrollView> m_scrollView;
    std::shared_ptr<WebContentView> m_contentView;
    std::unique_ptr<WebTextDocument> m_document;
    // The page shown, read again with its pictures as they arrive.
    std::shared_ptr<const WebTextDocument::Page> m_page;
    QHash<QUrl, QImage> m_pictures;
    quint64 m_pageSerial = 0; // bumped by every page shown
    bool m_rebuilding = false;
    bool m_picturesWaiting = false; // arrived during a rebuild
    std::unique_ptr<WebFetch> m_pageFetch;
    QHash<QUrl, std::shared_ptr<WebFetch>> m_imageFetches;
    QUrl m_url;
    std::vector<QUrl> m_backList;
    // Bumped by every load: a document built for an earlier one is dropped.
    quint64 m_loadSerial = 0;
    bool m_building = false;
    platform::Guard m_guard;
};

} // namespace ui
