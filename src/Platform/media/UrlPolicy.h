#pragma once

#include <QString>

namespace media
{

// Which addresses the player and the publisher may open. An address comes from
// a reply, a link or a push, so it is checked by scheme before FFmpeg sees it,
// and FFmpeg gets a protocol whitelist for every open, nested ones included
// (an HLS playlist cannot pull in file: or concat: segments).
class UrlPolicy
{
public:
    static bool allowsPlay(const QString &url); // rtmp, rtmps, http, https (HLS too)
    static bool allowsPublish(const QString &url); // rtmp, rtmps
    // Whether the address's protocol always carries FLV (RTMP), so that the
    // player names the container instead of guessing it.
    static bool carriesFlv(const QString &url);
    static const char *playWhitelist();
    static const char *publishWhitelist();

    // The address as it may appear in a log: no user part, no query, no fragment
    // (publish addresses are signed in their query).
    static QString forLog(const QString &url);
    // Every address inside a free log text, reduced as above.
    static QString redactText(const QString &text);
};

} // namespace media
