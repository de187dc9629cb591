/*
 * Reads article addresses from the settings and completes relative ones.
 */
#include "LQBoardArticles.h"

#include "LQServerUrls.h"
#include "Settings.h"

#include <QUrl>

QString LQBoardArticles::addressOfSetting(const QString &key)
{
    const QString value = platform::Settings::shared().value(key).trimmed();
    // Only a value with a scheme is used as it stands; an empty one also goes through
    // LQServerUrls::web.
    return QUrl(value).scheme().isEmpty() ? LQServerUrls::web(value) : value;
}

QString LQBoardArticles::charmBoardAddress()
{
    return addressOfSetting(QStringLiteral("charm-board-article"));
}

QString LQBoardArticles::richLevelAddress()
{
    return addressOfSetting(QStringLiteral("rich-level-article"));
}
