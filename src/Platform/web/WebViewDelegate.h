#pragma once

#include <QString>
#include <QUrl>

namespace ui
{

class WebView;

enum class WebNavigationType { LinkClicked, BackForward, Reload, Redirect, Other };

// What a web view tells its owner. Every load (the first one, a tapped link,
// a redirect, going back, a reload) is asked for first; the default answers
// yes.
class WebViewDelegate
{
public:
    virtual ~WebViewDelegate() = default;
    virtual bool webViewShouldStartLoad(WebView &webView, const QUrl &url, WebNavigationType type)
    {
        return true;
    }
    virtual void webViewDidStartLoad(WebView &webView) { }
    virtual void webViewDidFinishLoad(WebView &webView) { }
    virtual void webViewDidFailLoad(WebView &webView, const QString &error) { }
};

} // namespace ui
