#pragma once

#include <QString>

// The addresses of the two explanation articles, from the settings
// "charm-board-article" and "rich-level-article": an address as it stands, a
// path on the web pages server ("web-base").
namespace LQBoardArticles
{

QString charmBoardAddress();
QString richLevelAddress();
QString addressOfSetting(const QString &key);

} // namespace LQBoardArticles
