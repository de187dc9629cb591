#pragma once

#include <QDeadlineTimer>
#include <QString>

namespace ui
{

// Reads a page with an HTML5 parser (what a browser would build, "<\ndiv>"
// being text) and writes back the subset the web view shows, as markup the
// rich-text parser reads in one linear pass: known elements only, attributes
// it uses with bounded values, no scripts. A page is bounded by what laying
// it out costs, not by its length: its text and elements add up to work (an
// element costs as much as a paragraph's text, a character of a long run in
// one paragraph eight times one of a short paragraph), and past the work
// budget, the walk's CPU time (or a deadline given) or the parser's memory
// the page ends where the walk stopped and is marked cut. Caps per kind
// remain where one kind costs more than its share: the rich-text parser's
// time grows with the square of a list's items and steeply with the nesting
// of tables and elements. Past a cap an element's tags go and its text
// stays, except list items, pictures and fields, which are left out whole,
// and the page is marked cut. A kept table's cells count by the grid
// they make (a row is as wide as the widest, a cell as large as its spans).
// The parser itself is given bounded nesting (WebHtmlNesting) and a budget of
// memory, and keeps none of its errors.
class WebHtmlBounds
{
public:
    // Past this a page is not read: as much as the web view fetches.
    static constexpr qsizetype kMaxReadChars = 4 * 1024 * 1024;
    // What the parser may hold at once; past it the page is parsed again cut
    // in half, and again, a few times.
    static constexpr size_t kMaxParserBytes = 32 * 1024 * 1024;
    static constexpr int kMaxDepth = 24;
    // Of the kept tables' grids, together: a cell is laid out as a frame.
    static constexpr int kMaxCells = 4'000;
    // Of the page's lists, together: a list of a thousand costs the parser
    // ten times one of three hundred.
    static constexpr int kMaxListItems = 1'000;
    static constexpr int kMaxTableDepth = 3;
    static constexpr int kMaxPictures = 200;
    static constexpr int kMaxFields = 50;
    // Of the page's own style sheets, together.
    static constexpr int kMaxStyleChars = 4'096;
    // Work, in characters of text laid out in short paragraphs: a 2 MB
    // article of 11,000 paragraphs, each with a link and a bold word, is
    // about 5 million.
    static constexpr qint64 kMaxWork = 8'000'000;
    // What an element written costs beside its text (its format and its
    // place in the layout).
    static constexpr qint64 kElementWork = 100;
    // Blocks and inline elements laid out: as many as the work budget holds,
    // so that a long page is cut where its work is spent rather than
    // running its paragraphs together.
    static constexpr int kMaxElements = int(kMaxWork / kElementWork);
    // Past this many characters in one paragraph, each costs as many more:
    // a paragraph is broken into lines as a whole.
    static constexpr qint64 kLongRunChars = 4 * 1024;
    static constexpr qint64 kLongRunCharWork = 8;
    // CPU time of the thread the page is walked on, a backstop past the
    // work budget (a busy machine stretches the clock, not the work); a
    // sanitized build is given more (platform::realTimeLimitMs).
    static constexpr int kMaxWalkCpuMs = 1000;

    struct Caps {
        int depth = kMaxDepth;
        int elements = kMaxElements;
        int listItems = kMaxListItems;
        int tableDepth = kMaxTableDepth;
        int pictures = kMaxPictures;
        int fields = kMaxFields;
        int cells = kMaxCells;
        qint64 work = kMaxWork;
        int walkCpuMs = kMaxWalkCpuMs;
    };

    struct Result {
        QString html;
        // Some of the page is not shown: its end, or list items, pictures or
        // fields past their caps.
        bool cut = false;
        qint64 work = 0; // of what is written
        size_t parserBytes = 0; // the most the parser held at once
    };

    // How much of a plain-text page fits the work budget, each line a
    // paragraph.
    static qsizetype plainTextShown(QStringView text, qint64 work = kMaxWork);

    static Result read(const QString &html, const Caps &caps,
        QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever));
    static QString bounded(const QString &html, const Caps &caps) { return read(html, caps).html; }
    static QString bounded(const QString &html);
};

} // namespace ui
