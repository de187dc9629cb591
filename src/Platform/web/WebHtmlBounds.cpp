#include "WebHtmlBounds.h"

#include <gumbo.h>

#include <QSet>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace ui
{

namespace
{

constexpr int kDeadlineCheckNodes = 64;
constexpr int kMaxTitleChars = 256;
constexpr int kMaxAttributeChars = 1024;
// A table, its body, a row and a cell.
constexpr int kTableLevels = 4;

enum class Kind {
    Drop, // left out with everything in it
    Unwrap, // its tags go, its content stays
    Keep,
    Void, // kept, never has content
    ListItem,
    Table,
    TablePart, // rows, row groups, captions
    Cell,
    Picture,
    Field,
    Title,
    Style,
};

struct Rule {
    Kind kind = Kind::Unwrap;
    const char *shownAs = nullptr; // another name the view knows; else its own
};

Rule ruleFor(GumboTag tag)
{
    switch (tag) {
    case GUMBO_TAG_A:
    case GUMBO_TAG_ADDRESS:
    case GUMBO_TAG_B:
    case GUMBO_TAG_BIG:
    case GUMBO_TAG_BLOCKQUOTE:
    case GUMBO_TAG_CENTER:
    case GUMBO_TAG_CITE:
    case GUMBO_TAG_CODE:
    case GUMBO_TAG_DD:
    case GUMBO_TAG_DEL:
    case GUMBO_TAG_DFN:
    case GUMBO_TAG_DIV:
    case GUMBO_TAG_DL:
    case GUMBO_TAG_DT:
    case GUMBO_TAG_EM:
    case GUMBO_TAG_FONT:
    case GUMBO_TAG_H1:
    case GUMBO_TAG_H2:
    case GUMBO_TAG_H3:
    case GUMBO_TAG_H4:
    case GUMBO_TAG_H5:
    case GUMBO_TAG_H6:
    case GUMBO_TAG_I:
    case GUMBO_TAG_INS:
    case GUMBO_TAG_KBD:
    case GUMBO_TAG_NOBR:
    case GUMBO_TAG_OL:
    case GUMBO_TAG_P:
    case GUMBO_TAG_PRE:
    case GUMBO_TAG_S:
    case GUMBO_TAG_SAMP:
    case GUMBO_TAG_SMALL:
    case GUMBO_TAG_SPAN:
    case GUMBO_TAG_STRIKE:
    case GUMBO_TAG_STRONG:
    case GUMBO_TAG_SUB:
    case GUMBO_TAG_SUP:
    case GUMBO_TAG_TT:
    case GUMBO_TAG_U:
    case GUMBO_TAG_UL:
    case GUMBO_TAG_VAR:
        return { Kind::Keep };
    case GUMBO_TAG_ARTICLE:
    case GUMBO_TAG_ASIDE:
    case GUMBO_TAG_DETAILS:
    case GUMBO_TAG_FIELDSET:
    case GUMBO_TAG_FIGCAPTION:
    case GUMBO_TAG_FIGURE:
    case GUMBO_TAG_FOOTER:
    case GUMBO_TAG_FORM:
    case GUMBO_TAG_HEADER:
    case GUMBO_TAG_HGROUP:
    case GUMBO_TAG_LEGEND:
    case GUMBO_TAG_MAIN:
    case GUMBO_TAG_NAV:
    case GUMBO_TAG_SECTION:
    case GUMBO_TAG_SUMMARY:
        return { Kind::Keep, "div" };
    case GUMBO_TAG_MENU:
        return { Kind::Keep, "ul" };
    case GUMBO_TAG_LISTING:
    case GUMBO_TAG_XMP:
    case GUMBO_TAG_PLAINTEXT:
        return { Kind::Keep, "pre" };
    case GUMBO_TAG_BR:
    case GUMBO_TAG_HR:
        return { Kind::Void };
    case GUMBO_TAG_LI:
        return { Kind::ListItem };
    case GUMBO_TAG_TABLE:
        return { Kind::Table };
    case GUMBO_TAG_CAPTION:
    case GUMBO_TAG_TBODY:
    case GUMBO_TAG_TFOOT:
    case GUMBO_TAG_THEAD:
    case GUMBO_TAG_TR:
        return { Kind::TablePart };
    case GUMBO_TAG_TD:
    case GUMBO_TAG_TH:
        return { Kind::Cell };
    case GUMBO_TAG_IMG:
        return { Kind::Picture };
    case GUMBO_TAG_INPUT:
        return { Kind::Field };
    case GUMBO_TAG_TITLE:
        return { Kind::Title };
    case GUMBO_TAG_STYLE:
        return { Kind::Style };
    case GUMBO_TAG_APPLET:
    case GUMBO_TAG_AREA:
    case GUMBO_TAG_AUDIO:
    case GUMBO_TAG_BASE:
    case GUMBO_TAG_CANVAS:
    case GUMBO_TAG_COL:
    case GUMBO_TAG_COLGROUP:
    case GUMBO_TAG_DATALIST:
    case GUMBO_TAG_EMBED:
    case GUMBO_TAG_FRAME:
    case GUMBO_TAG_FRAMESET:
    case GUMBO_TAG_IFRAME:
    case GUMBO_TAG_LINK:
    case GUMBO_TAG_MAP:
    case GUMBO_TAG_META:
    case GUMBO_TAG_NOEMBED:
    case GUMBO_TAG_NOFRAMES:
    case GUMBO_TAG_NOSCRIPT:
    case GUMBO_TAG_OBJECT:
    case GUMBO_TAG_PARAM:
    case GUMBO_TAG_SCRIPT:
    case GUMBO_TAG_SELECT:
    case GUMBO_TAG_SOURCE:
    case GUMBO_TAG_TEMPLATE:
    case GUMBO_TAG_TEXTAREA:
    case GUMBO_TAG_TRACK:
    case GUMBO_TAG_VIDEO:
    case GUMBO_TAG_WBR:
        return { Kind::Drop };
    default:
        return { Kind::Unwrap };
    }
}

// Attributes the view reads, and the largest number each may say where a
// larger one would only cost (a colspan of 100,000 makes as many columns).
struct AttributeRule {
    const char *name;
    int largest = 0; // 0: not a number
};
constexpr AttributeRule kAttributes[] = {
    { "href" },
    { "name" },
    { "src" },
    { "alt" },
    { "align" },
    { "valign" },
    { "dir" },
    { "class" },
    { "style" },
    { "bgcolor" },
    { "color" },
    { "face" },
    { "type" },
    { "value" },
    { "placeholder" },
    { "width", 4096 },
    { "height", 4096 },
    { "size", 64 },
    { "start", 100'000 },
    { "colspan", 20 },
    { "rowspan", 20 },
    { "border", 32 },
    { "cellpadding", 32 },
    { "cellspacing", 32 },
};

const AttributeRule *attributeRule(const char *name)
{
    for (const AttributeRule &rule : kAttributes)
        if (qstrcmp(rule.name, name) == 0)
            return &rule;
    return nullptr;
}

QString bounded(const AttributeRule &rule, const QString &value)
{
    if (!rule.largest)
        return value.left(kMaxAttributeChars);
    const QString number = value.trimmed();
    const bool percent = number.endsWith('%');
    bool ok = false;
    const qint64 n = QStringView(number).chopped(percent ? 1 : 0).toLongLong(&ok);
    if (!ok)
        return {};
    return QString::number(std::clamp<qint64>(n, 0, percent ? 100 : rule.largest))
        + (percent ? QStringLiteral("%") : QString());
}

void appendEscaped(QString &out, QStringView text, bool attribute)
{
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += u"&amp;";
            break;
        case '<':
            out += u"&lt;";
            break;
        case '>':
            out += u"&gt;";
            break;
        case '"':
            out += attribute ? u"&quot;" : u"\"";
            break;
        case 0:
            break;
        default:
            out += c;
        }
    }
}

QString textOf(const GumboNode &node, int limit)
{
    QString text;
    if (node.type != GUMBO_NODE_ELEMENT)
        return text;
    const GumboVector &children = node.v.element.children;
    for (unsigned i = 0; i < children.length && text.size() < limit; ++i) {
        const auto *child = static_cast<const GumboNode *>(children.data[i]);
        if (child->type == GUMBO_NODE_TEXT || child->type == GUMBO_NODE_WHITESPACE
            || child->type == GUMBO_NODE_CDATA)
            text += QString::fromUtf8(child->v.text.text);
    }
    return text.left(limit);
}

class Writer
{
public:
    Writer(const WebHtmlBounds::Caps &caps, QDeadlineTimer deadline)
        : m_caps(caps)
        , m_deadline(deadline)
    {
    }

    WebHtmlBounds::Result run(const GumboNode *root)
    {
        walk(root);
        QString page = QStringLiteral("<html><head>");
        if (!m_title.isEmpty()) {
            page += QStringLiteral("<title>");
            appendEscaped(page, m_title, false);
            page += QStringLiteral("</title>");
        }
        if (!m_style.isEmpty())
            page += QStringLiteral("<style>") + m_style + QStringLiteral("</style>");
        page += QStringLiteral("</head><body>") + m_body + QStringLiteral("</body></html>");
        return { page, m_cut };
    }

private:
    struct Open {
        const GumboNode *node;
        unsigned next = 0; // the child to visit next
        QString close; // written when the node is done
        bool kept = false; // its tags were written
        bool table = false; // a kept table: its parts and cells keep theirs
        bool inTable = false; // inside a kept table (and no flattened one)
    };

    void walk(const GumboNode *root)
    {
        std::vector<Open> stack;
        stack.push_back({ root });
        int visited = 0;
        while (!stack.empty()) {
            if (++visited % kDeadlineCheckNodes == 0 && m_deadline.hasExpired()) {
                m_cut = true;
                for (auto it = stack.rbegin(); it != stack.rend(); ++it)
                    m_body += it->close;
                return;
            }
            Open &top = stack.back();
            const GumboVector &children = top.node->type == GUMBO_NODE_DOCUMENT
                ? top.node->v.document.children
                : top.node->v.element.children;
            if (top.next >= children.length) {
                m_body += top.close;
                if (top.kept)
                    --m_depth;
                if (top.table)
                    --m_tableDepth;
                stack.pop_back();
                continue;
            }
            const auto *child = static_cast<const GumboNode *>(children.data[top.next++]);
            const bool inTable = top.inTable;
            switch (child->type) {
            case GUMBO_NODE_TEXT:
            case GUMBO_NODE_WHITESPACE:
            case GUMBO_NODE_CDATA:
                appendEscaped(m_body, QString::fromUtf8(child->v.text.text), false);
                break;
            case GUMBO_NODE_ELEMENT:
                if (std::optional<Open> open = enter(*child, inTable))
                    stack.push_back(std::move(*open));
                break;
            default: // comments, templates
                break;
            }
        }
    }

    // Writes the element's start; answers what to walk into, if anything.
    std::optional<Open> enter(const GumboNode &node, bool inTable)
    {
        const GumboElement &element = node.v.element;
        if (element.tag_namespace != GUMBO_NAMESPACE_HTML)
            return std::nullopt;
        const Rule rule = ruleFor(element.tag);
        Open open { &node };
        open.inTable = inTable;
        switch (rule.kind) {
        case Kind::Drop:
            return std::nullopt;
        case Kind::Title:
            if (m_title.isEmpty())
                m_title = textOf(node, kMaxTitleChars).simplified();
            return std::nullopt;
        case Kind::Style:
            // Its text only: no markup can start or end inside it.
            m_style
                += textOf(node, WebHtmlBounds::kMaxStyleChars - int(m_style.size())).remove('<');
            return std::nullopt;
        case Kind::Picture:
            if (m_pictures++ < m_caps.pictures && roomForElement())
                writeStart(element, "img");
            return std::nullopt;
        case Kind::Field:
            if (m_fields++ < m_caps.fields && roomForElement())
                writeStart(element, "input");
            return std::nullopt;
        case Kind::Void:
            if (roomForElement())
                writeStart(element, gumbo_normalized_tagname(element.tag));
            else
                m_body += ' ';
            return std::nullopt;
        case Kind::ListItem:
            if (m_listItems++ >= m_caps.listItems)
                return std::nullopt;
            break;
        case Kind::Table:
            // Kept whole or flattened: room for its body, row and cell too.
            open.inTable = m_elements + kTableLevels <= m_caps.elements
                && m_depth + kTableLevels <= m_caps.depth && m_tableDepth < m_caps.tableDepth;
            if (!open.inTable)
                return open;
            open.table = true;
            ++m_tableDepth;
            break;
        case Kind::TablePart:
        case Kind::Cell:
            if (!inTable) {
                // A flattened table's cells read as words, its rows as lines.
                if (rule.kind == Kind::Cell)
                    m_body += ' ';
                else if (element.tag == GUMBO_TAG_TR)
                    open.close = QStringLiteral("<br>");
                return open;
            }
            // A kept table's own parts take no depth room of their own.
            if (m_elements < m_caps.elements)
                return keep(element, rule, std::move(open));
            break;
        case Kind::Unwrap:
            return open;
        case Kind::Keep:
            break;
        }
        if (!open.table && !roomForElement())
            return open;
        return keep(element, rule, std::move(open));
    }

    Open keep(const GumboElement &element, const Rule &rule, Open open)
    {
        const char *name = rule.shownAs ? rule.shownAs : gumbo_normalized_tagname(element.tag);
        writeStart(element, name);
        open.kept = true;
        open.close = QStringLiteral("</%1>").arg(QLatin1String(name));
        ++m_depth;
        return open;
    }

    bool roomForElement() const { return m_elements < m_caps.elements && m_depth < m_caps.depth; }

    void writeStart(const GumboElement &element, const char *name)
    {
        ++m_elements;
        m_body += '<';
        m_body += QLatin1String(name);
        const GumboVector &attributes = element.attributes;
        for (unsigned i = 0; i < attributes.length; ++i) {
            const auto *attribute = static_cast<const GumboAttribute *>(attributes.data[i]);
            const AttributeRule *rule = attributeRule(attribute->name);
            if (!rule)
                continue;
            const QString value = bounded(*rule, QString::fromUtf8(attribute->value));
            if (rule->largest && value.isEmpty())
                continue;
            m_body += ' ';
            m_body += QLatin1String(rule->name);
            m_body += u"=\"";
            appendEscaped(m_body, value, true);
            m_body += '"';
        }
        m_body += '>';
    }

    const WebHtmlBounds::Caps m_caps;
    const QDeadlineTimer m_deadline;
    QString m_body;
    QString m_title;
    QString m_style;
    int m_elements = 0;
    int m_depth = 0;
    int m_tableDepth = 0;
    int m_listItems = 0;
    int m_pictures = 0;
    int m_fields = 0;
    bool m_cut = false;
};

} // namespace

WebHtmlBounds::Result WebHtmlBounds::read(
    const QString &html, const Caps &caps, QDeadlineTimer deadline)
{
    const QByteArray bytes = html.left(kMaxReadChars).toUtf8();
    const std::unique_ptr<GumboOutput, void (*)(GumboOutput *)> parsed(
        gumbo_parse_with_options(&kGumboDefaultOptions, bytes.constData(), size_t(bytes.size())),
        [](GumboOutput *output) { gumbo_destroy_output(&kGumboDefaultOptions, output); });
    Result result = Writer(caps, deadline).run(parsed->document);
    result.cut = result.cut || html.size() > kMaxReadChars;
    return result;
}

QString WebHtmlBounds::bounded(const QString &html)
{
    return bounded(html, Caps {});
}

} // namespace ui
