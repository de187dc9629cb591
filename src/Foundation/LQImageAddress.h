#pragma once

#include <QString>
#include <QUrl>

// Image keys become addresses only at load time: the image server's base
// ("image-base" setting) or the chat-picture base (the API server's
// "msg/img/down"), joined with the key as a path.
class LQImageAddress
{
public:
    // No address for a null key or a joined text that is no valid address.
    static QUrl urlWithSubURLString(const QString &key);
    static QUrl chatUrlWithSubURLString(const QString &key);
    // Exactly one "/" between base and key; runs of "/" in the key count as
    // one; a trailing "/" is dropped. A "." or ".." segment gives no address;
    // "%", "?" and "#" stay part of the file name.
    static QUrl urlWithBase(const QString &base, const QString &key);
};
