#pragma once

// Long pages written well, made by a test or a benchmark to set beside the
// hostile ones: a list of many items, an article of many paragraphs. Each
// piece ends in its number, so what is shown can be told from what is lost.
#include <QString>

namespace lqtest
{

inline QString longList(int items)
{
    QString html = QStringLiteral("<html><body><h2>榜单</h2><ol>");
    for (int i = 1; i <= items; ++i)
        html += QStringLiteral("<li><a href=\"/u/%1\">主播</a> 人气 %1</li>").arg(i);
    return html + QStringLiteral("</ol></body></html>");
}

// Paragraphs of mixed text with a bold word and a link each, until the page
// weighs that many bytes of UTF-8 (about 190 a paragraph).
inline QString article(qint64 bytes, int *paragraphs = nullptr)
{
    QString html = QStringLiteral("<html><head><title>长文</title></head><body><h1>长文</h1>");
    qint64 weight = html.toUtf8().size();
    int count = 0;
    while (weight < bytes) {
        const QString paragraph
            = QStringLiteral("<p>The stream opened at eight and the rooms filled quickly; "
                             "<b>主播</b> answered the viewers one by one, and the gifts kept "
                             "coming <a href=\"/r/%1\">in the room</a> until late. 段 %1</p>")
                  .arg(++count);
        html += paragraph;
        weight += paragraph.toUtf8().size();
    }
    if (paragraphs)
        *paragraphs = count;
    return html + QStringLiteral("</body></html>");
}

} // namespace lqtest
