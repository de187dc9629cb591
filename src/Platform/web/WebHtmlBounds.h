#pragma once

#include <QDeadlineTimer>
#include <QString>

namespace ui
{

// Reads a page with an HTML5 parser (what a browser would build, "<\ndiv>"
// being text) and writes back the subset the web view shows, as markup the
// rich-text parser reads in one linear pass: known elements only, attributes
// it uses with bounded values, no scripts, and caps per kind, since that
// parser's time grows with the square of a list's items and steeply with the
// nesting of tables and elements. Past a cap an element's tags go and its
// text stays, except list items, pictures and fields, which are left out
// whole; past the deadline the page ends where the walk stopped. A kept
// table's cells count by the grid they make (a row is as wide as the widest,
// a cell as large as its spans). The parser itself is given bounded nesting
// (WebHtmlNesting) and a budget of memory, and keeps none of its errors.
class WebHtmlBounds
{
public:
    // Past this a page is not read: a parser's worst inputs cost more than
    // their length.
    static constexpr qsizetype kMaxReadChars = 256 * 1024;
    // What the parser may hold at once; past it the page is parsed again cut
    // in half, and again, a few times.
    static constexpr size_t kMaxParserBytes = 32 * 1024 * 1024;
    static constexpr int kMaxDepth = 24;
    static constexpr int kMaxElements = 4'000;
    static constexpr int kMaxListItems = 400;
    static constexpr int kMaxTableDepth = 3;
    static constexpr int kMaxPictures = 200;
    static constexpr int kMaxFields = 50;
    // Of the page's own style sheets, together.
    static constexpr int kMaxStyleChars = 4'096;

    struct Caps {
        int depth = kMaxDepth;
        int elements = kMaxElements;
        int listItems = kMaxListItems;
        int tableDepth = kMaxTableDepth;
        int pictures = kMaxPictures;
        int fields = kMaxFields;
    };

    struct Result {
        QString html;
        bool cut = false; // the deadline passed before the page's end
        size_t parserBytes = 0; // the most the parser held at once
    };

    static Result read(const QString &html, const Caps &caps,
        QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever));
    static QString bounded(const QString &html, const Caps &caps) { return read(html, caps).html; }
    static QString bounded(const QString &html);
};

} // namespace ui
