#pragma once

#include <QString>

// The service's addresses from the settings ("api-base", "accounts-base",
// "download-base", "web-base") joined with an endpoint's path.
class LQServerUrls
{
public:
    static QString api(const QString &path);
    static QString accounts(const QString &path);
    static QString download(const QString &path);
    // The web pages server ("web-base").
    static QString web(const QString &path);
};
