#include "WebHtmlNesting.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace ui
{

namespace
{

bool isOneOf(const QByteArray &name, std::initializer_list<const char *> names)
{
    return std::any_of(
        names.begin(), names.end(), [&name](const char *each) { return name == each; });
}

// Their content is text up to their own end tag.
bool isRawText(const QByteArray &name)
{
    return isOneOf(
        name, { "script", "style", "textarea", "title", "xmp", "iframe", "noembed", "noframes" });
}

// Elements that open no level: void ones, those the next of their kind
// closes, and those the parser keeps one of.
bool opensNoLevel(const QByteArray &name)
{
    return isOneOf(name,
        { "area", "base", "basefont", "bgsound", "br", "col", "embed", "frame", "hr", "image",
            "img", "input", "keygen", "link", "meta", "param", "source", "track", "wbr", "p", "li",
            "dt", "dd", "tr", "td", "th", "option", "optgroup", "thead", "tbody", "tfoot",
            "colgroup", "rb", "rt", "rp", "html", "head", "body", "frameset" });
}

bool isFormatting(const QByteArray &name)
{
    return isOneOf(name,
        { "a", "b", "big", "code", "em", "font", "i", "nobr", "s", "small", "strike", "strong",
            "tt", "u" });
}

// An end tag looks no further down than these for its element.
bool isScopeBoundary(const QByteArray &name)
{
    return isOneOf(name, { "applet", "caption", "table", "marquee", "object", "template" });
}

// Inside svg or math, these leave it for HTML again.
bool leavesForeignContent(const QByteArray &name)
{
    return isOneOf(name,
        { "b", "big", "blockquote", "body", "br", "center", "code", "dd", "div", "dl", "dt", "em",
            "embed", "h1", "h2", "h3", "h4", "h5", "h6", "head", "hr", "i", "img", "li", "listing",
            "menu", "meta", "nobr", "ol", "p", "pre", "ruby", "s", "small", "span", "strong",
            "strike", "sub", "sup", "table", "tt", "u", "ul", "var", "font" });
}

bool isAsciiAlpha(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isTagSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

struct Tag {
    QByteArray name; // lower case
    bool end = false;
    bool selfClosing = false;
    qsizetype length = 0; // through its '>'; 0: the page ends inside it
};

// Reads the tag starting at `at` ('<' then a letter, or "</" then a letter),
// quoted attribute values included.
Tag readTag(const QByteArray &html, qsizetype at)
{
    Tag tag;
    const qsizetype size = html.size();
    qsizetype i = at + 1;
    if (html.at(i) == '/') {
        tag.end = true;
        ++i;
    }
    const qsizetype nameStart = i;
    while (i < size && !isTagSpace(html.at(i)) && html.at(i) != '/' && html.at(i) != '>')
        ++i;
    tag.name = html.mid(nameStart, i - nameStart).toLower();
    while (i < size) {
        const char c = html.at(i);
        if (c == '>') {
            tag.selfClosing = html.at(i - 1) == '/';
            tag.length = i + 1 - at;
            return tag;
        }
        if (c == '=') {
            ++i;
            while (i < size && isTagSpace(html.at(i)))
                ++i;
            if (i < size && (html.at(i) == '"' || html.at(i) == '\'')) {
                i = html.indexOf(html.at(i), i + 1);
                if (i < 0)
                    return tag;
            }
            continue;
        }
        ++i;
    }
    return tag;
}

// Where the raw text that starts at `from` ends: at "</name", or the page's end.
qsizetype rawTextEnd(const QByteArray &html, qsizetype from, const QByteArray &name)
{
    const QByteArray closing = "</" + name;
    for (qsizetype at = from; (at = html.indexOf("</", at)) >= 0; at += 2)
        if (qstrnicmp(html.constData() + at, closing.constData(), closing.size()) == 0)
            return at;
    return html.size();
}

// What the parser will have open, as far as one pass can tell.
class OpenElements
{
public:
    // Whether the start tag may open what it opens.
    bool start(const Tag &tag)
    {
        if (m_foreignFrom >= 0 && leavesForeignContent(tag.name)) {
            m_open.resize(m_foreignFrom);
            m_foreignFrom = -1;
        }
        if (opensNoLevel(tag.name) || (m_foreignFrom >= 0 && tag.selfClosing))
            return true;
        // A new link or nobr closes the one open.
        if ((tag.name == "a" || tag.name == "nobr") && m_formatting.value(tag.name) > 0)
            end(tag.name);
        const bool formatting = isFormatting(tag.name);
        if (m_open.size() >= size_t(WebHtmlNesting::kMaxOpen)
            || (formatting && m_formattingCount >= WebHtmlNesting::kMaxFormatting))
            return false;
        if (formatting) {
            ++m_formatting[tag.name];
            ++m_formattingCount;
        }
        if (m_foreignFrom < 0 && (tag.name == "svg" || tag.name == "math"))
            m_foreignFrom = qsizetype(m_open.size());
        m_open.push_back(tag.name);
        return true;
    }

    void end(const QByteArray &name)
    {
        if (auto it = m_formatting.find(name); it != m_formatting.end() && *it > 0) {
            --*it;
            --m_formattingCount;
        }
        for (auto it = m_open.rbegin(); it != m_open.rend(); ++it) {
            if (*it == name) {
                m_open.erase(std::prev(it.base()), m_open.end());
                break;
            }
            if (isScopeBoundary(*it))
                break;
        }
        if (m_foreignFrom >= qsizetype(m_open.size()))
            m_foreignFrom = -1;
    }

private:
    std::vector<QByteArray> m_open;
    QHash<QByteArray, int> m_formatting;
    int m_formattingCount = 0;
    qsizetype m_foreignFrom = -1; // where svg or math was opened
};

} // namespace

QByteArray WebHtmlNesting::bounded(const QByteArray &html)
{
    QByteArray out;
    out.reserve(html.size());
    OpenElements open;
    const qsizetype size = html.size();
    qsizetype copied = 0; // html before this is in out, or left out
    qsizetype at = 0;
    while ((at = html.indexOf('<', at)) >= 0 && at + 1 < size) {
        const char next = html.at(at + 1);
        if (next == '!' || next == '?') {
            // A comment runs to "-->", any other declaration to '>'.
            const bool comment = html.mid(at, 4) == "<!--";
            const qsizetype close = comment ? html.indexOf("-->", at + 4) : html.indexOf('>', at);
            if (close < 0)
                break;
            at = close + 1;
            continue;
        }
        const bool endTag = next == '/';
        if (!isAsciiAlpha(endTag ? (at + 2 < size ? html.at(at + 2) : '\0') : next)) {
            ++at;
            continue;
        }
        const Tag tag = readTag(html, at);
        if (tag.length == 0)
            break;
        qsizetype after = at + tag.length;
        if (tag.end) {
            open.end(tag.name);
        } else if (!open.start(tag)) {
            out.append(html.constData() + copied, at - copied);
            copied = after;
        } else if (tag.name == "plaintext") {
            break;
        } else if (isRawText(tag.name)) {
            after = rawTextEnd(html, after, tag.name);
        }
        at = after;
    }
    out.append(html.constData() + copied, size - copied);
    return out;
}

} // namespace ui
