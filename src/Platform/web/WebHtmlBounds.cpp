#include "WebHtmlBounds.h"

#include <QHash>

#include <optional>
#include <vector>

namespace ui
{

namespace
{

struct Tag {
    qsizetype end = 0; // past its '>'
    QString name; // lower case
    bool closing = false;
    bool selfClosing = false;
};

struct OpenElement {
    QString name;
    bool kept = false;
};

bool isAsciiLetter(QChar c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isNameCharacter(QChar c)
{
    return isAsciiLetter(c) || (c >= '0' && c <= '9') || c == '-' || c == ':';
}

bool isVoidElement(const QString &name)
{
    static const QStringList names { "area", "base", "br", "col", "embed", "hr", "img", "input",
        "link", "meta", "param", "source", "track", "wbr" };
    return names.contains(name);
}

// Their text runs to their own closing tag, markup or not.
bool isRawTextElement(const QString &name)
{
    static const QStringList names { "script", "style", "title", "textarea" };
    return names.contains(name);
}

// An open element of these ends where the next one of the same name starts.
bool endsAtSibling(const QString &name)
{
    static const QStringList names { "p", "li", "dt", "dd", "tr", "td", "th", "option" };
    return names.contains(name);
}

// These end an open paragraph.
bool endsParagraph(const QString &name)
{
    static const QStringList names { "address", "article", "aside", "blockquote", "div", "dl",
        "fieldset", "footer", "form", "h1", "h2", "h3", "h4", "h5", "h6", "header", "hr", "nav",
        "ol", "pre", "section", "table", "ul" };
    return names.contains(name);
}

// The tag whose '<' is at `at`, or none when that '<' is plain text.
std::optional<Tag> readTag(const QString &text, qsizetype at)
{
    Tag tag;
    qsizetype i = at + 1;
    if (i < text.size() && text[i] == '/') {
        tag.closing = true;
        ++i;
    }
    if (i >= text.size() || !isAsciiLetter(text[i]))
        return std::nullopt;
    const qsizetype nameStart = i;
    while (i < text.size() && isNameCharacter(text[i]))
        ++i;
    tag.name = text.mid(nameStart, i - nameStart).toLower();
    QChar quote;
    QChar lastMark;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if ((c == '"' || c == '\'') && lastMark == '=') {
            quote = c;
        } else if (c == '>') {
            tag.end = i + 1;
            tag.selfClosing = lastMark == '/';
            return tag;
        }
        if (!c.isSpace())
            lastMark = c;
    }
    tag.end = text.size();
    return tag;
}

class Bounder
{
public:
    Bounder(const QString &html, int maxDepth, int maxElements)
        : m_html(html)
        , m_maxDepth(size_t(std::max(0, maxDepth)))
        , m_maxElements(maxElements)
    {
        m_out.reserve(html.size());
    }

    QString run()
    {
        qsizetype i = 0;
        while (i < m_html.size()) {
            const qsizetype lt = m_html.indexOf('<', i);
            if (lt < 0) {
                m_out += QStringView(m_html).mid(i);
                break;
            }
            m_out += QStringView(m_html).mid(i, lt - i);
            i = markupAt(lt);
        }
        return m_out;
    }

private:
    // Handles what starts at the '<' at `at`; answers where the text goes on.
    qsizetype markupAt(qsizetype at)
    {
        const QStringView html(m_html);
        if (html.mid(at, 4) == u"<!--") {
            const qsizetype close = html.indexOf(u"-->", at + 4);
            return copy(at, close < 0 ? html.size() : close + 3);
        }
        const QChar next = at + 1 < html.size() ? html[at + 1] : QChar();
        if (next == '!' || next == '?') {
            const qsizetype close = html.indexOf('>', at);
            return copy(at, close < 0 ? html.size() : close + 1);
        }
        const std::optional<Tag> tag = readTag(m_html, at);
        if (!tag) {
            m_out += '<';
            return at + 1;
        }
        if (tag->closing)
            close(tag->name, html.mid(at, tag->end - at));
        else
            return open(*tag, html.mid(at, tag->end - at));
        return tag->end;
    }

    qsizetype copy(qsizetype from, qsizetype to)
    {
        m_out += QStringView(m_html).mid(from, to - from);
        return to;
    }

    qsizetype open(const Tag &tag, QStringView source)
    {
        if (!m_stack.empty()) {
            const QString &top = m_stack.back().name;
            if ((top == tag.name && endsAtSibling(top))
                || (top == QLatin1String("p") && endsParagraph(tag.name)))
                pop();
        }
        const bool kept = ++m_elements <= m_maxElements && m_stack.size() < m_maxDepth;
        if (kept)
            m_out += source;
        if (tag.selfClosing || isVoidElement(tag.name))
            return tag.end;
        m_stack.push_back({ tag.name, kept });
        ++m_openCount[tag.name];
        if (!isRawTextElement(tag.name))
            return tag.end;
        const qsizetype close
            = m_html.indexOf(QStringLiteral("</") + tag.name, tag.end, Qt::CaseInsensitive);
        const qsizetype textEnd = close < 0 ? m_html.size() : close;
        if (kept)
            m_out += QStringView(m_html).mid(tag.end, textEnd - tag.end);
        return textEnd;
    }

    // Closes the nearest open element of that name and everything opened
    // inside it; a closing tag with nothing to close goes.
    void close(const QString &name, QStringView source)
    {
        if (m_openCount.value(name) == 0)
            return;
        while (m_stack.back().name != name)
            pop();
        const bool kept = m_stack.back().kept;
        m_stack.pop_back();
        --m_openCount[name];
        if (kept)
            m_out += source;
    }

    // Ends the innermost open element in so many words, so that the parser's
    // nesting never runs deeper than the one counted here.
    void pop()
    {
        const OpenElement element = std::move(m_stack.back());
        m_stack.pop_back();
        --m_openCount[element.name];
        if (element.kept)
            m_out += QStringLiteral("</") + element.name + '>';
    }

    const QString &m_html;
    const size_t m_maxDepth;
    const int m_maxElements;
    QString m_out;
    std::vector<OpenElement> m_stack;
    QHash<QString, int> m_openCount;
    int m_elements = 0;
};

} // namespace

QString WebHtmlBounds::bounded(const QString &html, int maxDepth, int maxElements)
{
    return Bounder(html, maxDepth, maxElements).run();
}

} // namespace ui
