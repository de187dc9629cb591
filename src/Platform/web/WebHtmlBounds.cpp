/*
 * Rewrites a page into plain HTML whose cost to lay out is bounded. read() limits the source's
 * length and nesting, parses it with Gumbo inside a memory budget, halving the source when that
 * runs out, and lets Writer walk the tree. Writer copies the elements and attributes it knows,
 * escapes text again, and charges everything to shared counters that are compared with the caps.
 * Past a cap, content loses its tags or is left out, and a spent work or time budget ends the walk
 * with open tags closed. plainTextShown() applies the same prices to text without markup.
 */
#include "WebHtmlBounds.h"

#include "RealTime.h"
#include "WebHtmlNesting.h"

#include <gumbo.h>

#include <QSet>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include <ctime>

namespace ui
{

namespace
{

// Reading the clocks for each node would add up, so it is done on every 64th step of the walk.
constexpr int kDeadlineCheckNodes = 64;

// Counts the processor time of the calling thread, so time spent waiting is left out. 1 s and
// 250,000,000 ns give 1250.
qint64 threadCpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}
constexpr int kMaxTitleChars = 256;
constexpr int kMaxAttributeChars = 1024;
// A table, its body, a row and a cell.
constexpr int kTableLevels = 4;

// What Writer::enter() does with an element. The kinds beyond Drop, Unwrap, Keep and Void have
// their own caps or their own place in the output.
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

// Tags not listed are unwrapped, among them html, head and body, which is how the walk reaches a
// title or style inside the head. An element whose content must not show as text therefore has to
// be listed under Drop.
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
        // A renamed element also counts as a block in isBlock(), so a new name given here should
        // be one that starts a paragraph.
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
        // Dropping takes the content along: unwrapped, a script's source or a select's options
        // would appear as text on the page.
        return { Kind::Drop };
    default:
        return { Kind::Unwrap };
    }
}

// Elements the rich-text layout starts a paragraph (a block) for: text
// between them is broken into lines a paragraph at a time.
bool isBlock(GumboTag tag, const Rule &rule)
{
    switch (tag) {
    case GUMBO_TAG_ADDRESS:
    case GUMBO_TAG_BLOCKQUOTE:
    case GUMBO_TAG_CAPTION:
    case GUMBO_TAG_CENTER:
    case GUMBO_TAG_DD:
    case GUMBO_TAG_DIV:
    case GUMBO_TAG_DL:
    case GUMBO_TAG_DT:
    case GUMBO_TAG_H1:
    case GUMBO_TAG_H2:
    case GUMBO_TAG_H3:
    case GUMBO_TAG_H4:
    case GUMBO_TAG_H5:
    case GUMBO_TAG_H6:
    case GUMBO_TAG_HR:
    case GUMBO_TAG_LI:
    case GUMBO_TAG_OL:
    case GUMBO_TAG_P:
    case GUMBO_TAG_PRE:
    case GUMBO_TAG_TABLE:
    case GUMBO_TAG_TD:
    case GUMBO_TAG_TH:
    case GUMBO_TAG_TR:
    case GUMBO_TAG_UL:
        return true;
    default:
        return rule.shownAs != nullptr; // shown as a div, a list or pre
    }
}

// Attributes the view reads, and the largest number each may say where a
// larger one would only cost (a colspan of 100,000 makes as many columns).
struct AttributeRule {
    const char *name;
    int largest = 0; // 0: not a number
};
// This is also the list of what may pass: writeStart() leaves out an attribute not named here,
// such as onclick. Names are compared exactly and so must be in lower case, as the parser delivers
// them.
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

bool isSpan(const AttributeRule &rule)
{
    return qstrcmp(rule.name, "colspan") == 0 || qstrcmp(rule.name, "rowspan") == 0;
}

// Null means the attribute is not to be written.
const AttributeRule *attributeRule(const char *name)
{
    for (const AttributeRule &rule : kAttributes)
        if (qstrcmp(rule.name, name) == 0)
            return &rule;
    return nullptr;
}

// Text is cut to a length and numbers are clamped. For colspan, "100000" becomes "20" and "-5"
// becomes "0"; for width, "150%" becomes "100%". A number that cannot be read, such as "12px",
// gives an empty string, which writeStart() takes as a reason to omit the attribute.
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

// The parser has already resolved character references, so its text must be escaped again or a
// written "&lt;" would come back as a tag. Quotes matter just inside attributes, and NUL
// characters are dropped.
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

// Reads the direct text children, which is where a title or style element has its text. Gathering
// stops once the limit is reached, and the last piece is cut to fit.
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

// Turns one parsed tree into bounded HTML. It serves a single run: the counters carry on from
// element to element and are not reset. The element, cell and work counts only grow, while the
// depths go down again as elements close.
class Writer
{
public:
    // The processor time allowed starts here, on this thread's clock, so the writer should be made
    // just before run() and on the same thread.
    Writer(const WebHtmlBounds::Caps &caps, QDeadlineTimer deadline)
        : m_caps(caps)
        , m_deadline(deadline)
        , m_cpuDeadlineMs(threadCpuMs() + platform::realTimeLimitMs(caps.walkCpuMs))
    {
    }

    WebHtmlBounds::Result run(const GumboNode *root)
    {
        // The walk comes first because it collects the title and styles, which go ahead of the
        // body in the page.
        walk(root);
        QString page = QStringLiteral("<html><head>");
        if (!m_title.isEmpty()) {
            page += QStringLiteral("<title>");
            appendEscaped(page, m_title, false);
            page += QStringLiteral("</title>");
        }
        // Written unescaped, as a style element's text is taken literally; with each '<' removed
        // it cannot close the element.
        if (!m_style.isEmpty())
            page += QStringLiteral("<style>") + m_style + QStringLiteral("</style>");
        page += QStringLiteral("</head><body>") + m_body + QStringLiteral("</body></html>");
        // The parser's memory is unknown here; read() fills in the last value.
        return { page, m_cut, m_work, 0 };
    }

private:
    // An element being walked, with what has to be undone or written once its children are done.
    struct Open {
        const GumboNode *node;
        unsigned next = 0; // the child to visit next
        QString close; // written when the node is done
        bool kept = false; // its tags were written
        bool table = false; // a kept table: its parts and cells keep theirs
        bool inTable = false; // inside a kept table (and no flattened one)
        bool block = false; // a kept paragraph: its end ends a run of text
    };

    // Uses its own stack instead of recursion, so a deep tree does not use up the call stack. Each
    // step either closes the top element or visits its next child. The root must be a document or
    // an element, since those are the nodes read for children.
    void walk(const GumboNode *root)
    {
        std::vector<Open> stack;
        stack.push_back({ root });
        int visited = 0;
        while (!stack.empty()) {
            // Work is compared on each step because it costs nothing to read, the clocks at
            // intervals.
            if (m_work > m_caps.work
                || (++visited % kDeadlineCheckNodes == 0
                    && (m_deadline.hasExpired() || threadCpuMs() > m_cpuDeadlineMs))) {
                m_cut = true;
                // Closing innermost first keeps the output well formed although the walk stops
                // halfway. The depths are left as they are, as nothing reads them afterwards.
                for (auto it = stack.rbegin(); it != stack.rend(); ++it)
                    m_body += it->close;
                return;
            }
            // This reference dies when the stack grows, so what is needed from it is taken before
            // the push below.
            Open &top = stack.back();
            const GumboVector &children = top.node->type == GUMBO_NODE_DOCUMENT
                ? top.node->v.document.children
                : top.node->v.element.children;
            if (top.next >= children.length) {
                m_body += top.close;
                // Text after a closed paragraph belongs to a new one and is cheap again.
                if (top.block)
                    m_run = 0;
                if (top.kept)
                    --m_depth;
                // Undoes what enter() did for a kept table; m_grids must shrink in step or the
                // outer table's rows would be charged to the wrong grid.
                if (top.table) {
                    --m_tableDepth;
                    m_grids.pop_back();
                }
                stack.pop_back();
                continue;
            }
            const auto *child = static_cast<const GumboNode *>(children.data[top.next++]);
            const bool inTable = top.inTable;
            switch (child->type) {
            case GUMBO_NODE_TEXT:
            case GUMBO_NODE_WHITESPACE:
            case GUMBO_NODE_CDATA:
                writeText(QString::fromUtf8(child->v.text.text));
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
        // SVG and MathML elements are left out together with their content.
        if (element.tag_namespace != GUMBO_NAMESPACE_HTML)
            return std::nullopt;
        const Rule rule = ruleFor(element.tag);
        Open open { &node };
        open.inTable = inTable;
        switch (rule.kind) {
        case Kind::Drop:
            return std::nullopt;
        case Kind::Title:
            // The first title with any text wins; a blank one leaves room for a later one.
            if (m_title.isEmpty())
                m_title = textOf(node, kMaxTitleChars).simplified();
            return std::nullopt;
        case Kind::Style:
            // Its text only: no markup can start or end inside it.
            m_style
                += textOf(node, WebHtmlBounds::kMaxStyleChars - int(m_style.size())).remove('<');
            return std::nullopt;
        case Kind::Picture:
            // Counted even when refused: with a cap of 2 the third picture is cut, and so is one
            // for which there is no element or depth room.
            if (m_pictures++ < m_caps.pictures && roomForElement())
                writeStart(element, "img");
            else
                m_cut = true;
            return std::nullopt;
        case Kind::Field:
            if (m_fields++ < m_caps.fields && roomForElement())
                writeStart(element, "input");
            else
                m_cut = true;
            return std::nullopt;
        case Kind::Void:
            // A line break without room becomes a space, so that the words around it do not run
            // together.
            if (roomForElement())
                writeStart(element, gumbo_normalized_tagname(element.tag));
            else
                m_body += ' ';
            return std::nullopt;
        case Kind::ListItem:
            // An item past the cap goes with all its content, unlike other elements without room,
            // which lose just their tags.
            if (m_listItems++ >= m_caps.listItems) {
                m_cut = true;
                return std::nullopt;
            }
            break;
        case Kind::Table:
            // Kept whole or flattened: room for its body, row and cell too.
            open.inTable = m_elements + kTableLevels <= m_caps.elements
                && m_depth + kTableLevels <= m_caps.depth && m_tableDepth < m_caps.tableDepth
                && m_cells < m_caps.cells;
            // The content of a flattened table is walked with inTable false, so its rows and cells
            // take the plain branch below.
            if (!open.inTable)
                return open;
            open.table = true;
            ++m_tableDepth;
            m_grids.emplace_back();
            break;
        case Kind::TablePart:
        case Kind::Cell:
            // This asks about the parent's table, which is also what makes m_grids.back() valid in
            // enterRow() and enterCell().
            if (!inTable) {
                // A flattened table's cells read as words, its rows as lines.
                if (rule.kind == Kind::Cell)
                    m_body += ' ';
                else if (element.tag == GUMBO_TAG_TR)
                    open.close = QStringLiteral("<br>");
                return open;
            }
            // A kept table's own parts take no depth room of their own, but
            // its grid's cells count as elements.
            if (m_elements >= m_caps.elements)
                return open;
            if (element.tag == GUMBO_TAG_TR)
                return enterRow(element, rule, std::move(open));
            if (rule.kind == Kind::Cell)
                return enterCell(element, rule, std::move(open));
            return keep(element, rule, std::move(open));
        case Kind::Unwrap:
            return open;
        case Kind::Keep:
            break;
        }
        // A table made sure of its room above. Anything else without room is unwrapped and its
        // children are still walked.
        if (!open.table && !roomForElement())
            return open;
        return keep(element, rule, std::move(open));
    }

    // A row is laid out as wide as its table's widest: past the room left it
    // reads as a line of words.
    Open enterRow(const GumboElement &element, const Rule &rule, Open open)
    {
        // With a widest row of 10 so far, a new row costs 10 cells, as the layout fills it to that
        // width. The first row, with no columns known yet, costs 1.
        Grid &grid = m_grids.back();
        const int cost = std::max(grid.columns, 1);
        if (m_elements + cost > m_caps.elements || m_cells + cost > m_caps.cells) {
            // The row's cells then read as words too, since they inherit this.
            open.inTable = false;
            open.close = QStringLiteral("<br>");
            return open;
        }
        // One less than the cost, because writeStart() counts the row's own element.
        m_elements += cost - 1;
        m_cells += cost;
        // The row is counted before its cells come, so Grid::cost() includes it among the rows to
        // be widened.
        ++grid.rows;
        grid.rowWidth = 0;
        return keep(element, rule, std::move(open));
    }

    // A cell takes the room of the grid it spans, and of the cells it adds to
    // every row so far by widening the table; past the room left it loses its
    // spans, then its tags.
    Open enterCell(const GumboElement &element, const Rule &rule, Open open)
    {
        Grid &grid = m_grids.back();
        int columns = span(element, "colspan");
        int cost = grid.cost(columns, span(element, "rowspan"));
        // Captures by reference, so the second call below tests the reduced cost.
        const auto room = [&] {
            return m_elements + cost <= m_caps.elements && m_cells + cost <= m_caps.cells;
        };
        const bool spans = room();
        if (!spans) {
            columns = 1;
            cost = grid.cost(1, 1);
            if (!room()) {
                // Separates the words of neighbouring cells that have lost their tags.
                m_body += ' ';
                return open;
            }
        }
        // A cell that fits within the known width costs 0, because its row has paid for it;
        // writeStart() still counts its element, hence the floor at 0.
        m_elements += std::max(cost - 1, 0);
        m_cells += cost;
        // The widest row sets the price of the rows that follow and of later widening.
        grid.rowWidth += columns;
        grid.columns = std::max(grid.columns, grid.rowWidth);
        return keep(element, rule, std::move(open), spans);
    }

    // A missing, zero, negative, unreadable or percentage span counts as 1, and one of 500 as 20.
    // The name has to be in kAttributes, as the rule found is used without a check.
    static int span(const GumboElement &element, const char *name)
    {
        const GumboAttribute *attribute = gumbo_get_attribute(&element.attributes, name);
        if (!attribute)
            return 1;
        const QString value = bounded(*attributeRule(name), QString::fromUtf8(attribute->value));
        return value.endsWith('%') ? 1 : std::max(value.toInt(), 1);
    }

    // Writes the start tag and prepares the matching end tag under the same name. The depth added
    // here is taken back by walk() when it closes an element marked as kept.
    Open keep(const GumboElement &element, const Rule &rule, Open open, bool spans = true)
    {
        const char *name = rule.shownAs ? rule.shownAs : gumbo_normalized_tagname(element.tag);
        writeStart(element, name, spans);
        open.kept = true;
        open.close = QStringLiteral("</%1>").arg(QLatin1String(name));
        open.block = isBlock(element.tag, rule);
        // A paragraph's start ends the run of text before it, just as its end does in walk().
        if (open.block)
            m_run = 0;
        ++m_depth;
        return open;
    }

    bool roomForElement() const { return m_elements < m_caps.elements && m_depth < m_caps.depth; }

    // Text costs its characters, more of them in a long run in one paragraph;
    // what passes the work budget is not written, and the walk stops.
    void writeText(QStringView text)
    {
        // Works out how many characters the remaining budget buys. If 100 cheap characters were
        // left in the run, 400 units of work remained and a long-run character cost 3, then 100 +
        // 300 / 3 = 200 characters would fit.
        const qint64 left = m_caps.work - m_work;
        const qint64 cheap = std::max<qint64>(WebHtmlBounds::kLongRunChars - m_run, 0);
        const qint64 fits
            = left <= cheap ? left : cheap + (left - cheap) / WebHtmlBounds::kLongRunCharWork;
        if (text.size() > fits) {
            qsizetype kept = qsizetype(std::max<qint64>(fits, 0));
            // A character outside the basic plane takes two units; cutting between them would
            // leave half of one, so the first is given up too.
            if (kept > 0 && text[kept - 1].isHighSurrogate())
                --kept;
            appendEscaped(m_body, text.first(kept), false);
            // Puts the count just past the budget, which makes walk() stop on its next step and
            // mark the page as cut.
            m_work = m_caps.work + 1;
            return;
        }
        // Charges extra for the part of this text that lies beyond the cheap length. If that
        // length were 100 and the run stood at 80, a text of 50 would have 30 long-run characters:
        // each costs 1 in text.size() and the rest of its price in the product.
        const qint64 longBefore = std::max<qint64>(m_run - WebHtmlBounds::kLongRunChars, 0);
        m_run += text.size();
        const qint64 longAfter = std::max<qint64>(m_run - WebHtmlBounds::kLongRunChars, 0);
        m_work += text.size() + (longAfter - longBefore) * (WebHtmlBounds::kLongRunCharWork - 1);
        appendEscaped(m_body, text, false);
    }

    void writeStart(const GumboElement &element, const char *name, bool spans = true)
    {
        // Counted here, once for each start tag written, so callers that charge more add the
        // difference themselves.
        ++m_elements;
        m_work += WebHtmlBounds::kElementWork;
        m_body += '<';
        m_body += QLatin1String(name);
        const GumboVector &attributes = element.attributes;
        for (unsigned i = 0; i < attributes.length; ++i) {
            const auto *attribute = static_cast<const GumboAttribute *>(attributes.data[i]);
            const AttributeRule *rule = attributeRule(attribute->name);
            // A cell that could not pay for its spans must not carry them, or the layout would
            // still build the larger grid.
            if (!rule || (!spans && isSpan(*rule)))
                continue;
            const QString value = bounded(*rule, QString::fromUtf8(attribute->value));
            // An unreadable number is omitted, while a text attribute may be empty, as in alt="".
            if (rule->largest && value.isEmpty())
                continue;
            m_body += ' ';
            m_body += QLatin1String(rule->name);
            m_body += u"=\"";
            // Escaped quotes keep the value from ending early and adding attributes of its own.
            appendEscaped(m_body, value, true);
            m_body += '"';
        }
        m_body += '>';
    }

    // A kept table's grid as written so far.
    struct Grid {
        int rows = 0;
        int columns = 0; // of the widest row
        int rowWidth = 0; // of the row being written
        // Of a cell in the row being written: the cells padding every row so
        // far to the new width, and those below its first row.
        int cost(int colspan, int rowspan) const
        {
            // With 4 columns, 3 rows and 3 columns already in this row, a cell of colspan 3 and
            // rowspan 2 widens the table by 2: 2 * 3 cells of padding plus 3 * 1 below make 9.
            const int widened = std::max(rowWidth + colspan - columns, 0);
            return widened * std::max(rows, 1) + colspan * (rowspan - 1);
        }
    };

    const WebHtmlBounds::Caps m_caps;
    const QDeadlineTimer m_deadline;
    const qint64 m_cpuDeadlineMs;
    std::vector<Grid> m_grids; // of the kept tables open, innermost last
    QString m_body;
    QString m_title;
    QString m_style;
    int m_elements = 0;
    int m_cells = 0; // of the kept tables' grids
    qint64 m_work = 0;
    qint64 m_run = 0; // characters since the last paragraph started or ended
    int m_depth = 0;
    int m_tableDepth = 0;
    int m_listItems = 0;
    int m_pictures = 0;
    int m_fields = 0;
    bool m_cut = false;
};

// The parser's memory, counted and bounded: past the budget the parse is
// abandoned, its blocks freed here, rather than the process's memory spent.
// It keeps none of the parse errors, which nothing reads.
class ParserMemory
{
public:
    // The blocks form a ring through m_blocks, so linking and unlinking need no case for an empty
    // list. Both the ring and userdata hold this object's address, which is why it cannot be
    // copied.
    ParserMemory()
    {
        m_options = kGumboDefaultOptions;
        m_options.allocator = &allocate;
        m_options.deallocator = &deallocate;
        m_options.userdata = this;
        m_options.max_errors = 0;
        m_blocks.prev = m_blocks.next = &m_blocks;
    }
    // Frees whatever the parser still holds, including a finished tree, so the output of parse()
    // must not be used after this object is gone.
    ~ParserMemory()
    {
        while (m_blocks.next != &m_blocks)
            release(m_blocks.next);
    }
    ParserMemory(const ParserMemory &) = delete;
    ParserMemory &operator=(const ParserMemory &) = delete;

    // The parsed page, or null once the parse would pass the budget.
    GumboOutput *parse(const QByteArray &html)
    {
        // setjmp() returns 0 at first; a jump from allocate() makes it return again with 1, which
        // abandons the parse. The jump is valid just while parse() is running, so the parser must
        // not allocate at another time.
        if (setjmp(m_escape) != 0)
            return nullptr;
        return gumbo_parse_with_options(&m_options, html.constData(), size_t(html.size()));
    }
    size_t peakBytes() const { return m_peak; }

private:
    // The header sits in front of each block. Its alignment makes the memory after it suit any
    // ordinary type, as malloc() promises.
    struct alignas(std::max_align_t) Block {
        Block *prev;
        Block *next;
        size_t size;
    };

    static void *allocate(void *userdata, size_t size)
    {
        auto *self = static_cast<ParserMemory *>(userdata);
        // Gumbo is not given a null pointer to deal with: passing the budget and a failed malloc()
        // both leave through the jump. The sum counts the sizes asked for, without the headers.
        if (self->m_held + size > WebHtmlBounds::kMaxParserBytes)
            std::longjmp(self->m_escape, 1); // only the parser's C frames lie between
        auto *block = static_cast<Block *>(std::malloc(sizeof(Block) + size));
        if (!block)
            std::longjmp(self->m_escape, 1);
        block->size = size;
        block->prev = &self->m_blocks;
        block->next = self->m_blocks.next;
        block->next->prev = block;
        self->m_blocks.next = block;
        self->m_held += size;
        self->m_peak = std::max(self->m_peak, self->m_held);
        return block + 1;
    }

    static void deallocate(void *userdata, void *pointer)
    {
        // Steps back from the parser's pointer to the header that allocate() put before it.
        if (pointer)
            static_cast<ParserMemory *>(userdata)->release(static_cast<Block *>(pointer) - 1);
    }

    void release(Block *block)
    {
        block->prev->next = block->next;
        block->next->prev = block->prev;
        m_held -= block->size;
        std::free(block);
    }

    GumboOptions m_options;
    Block m_blocks {}; // the list's head
    size_t m_held = 0;
    size_t m_peak = 0;
    std::jmp_buf m_escape {};
};

// Tries at most this many times, each with half the page before.
constexpr int kParseTries = 4;

} // namespace

WebHtmlBounds::Result WebHtmlBounds::read(
    const QString &html, const Caps &caps, QDeadlineTimer deadline)
{
    // Cut before the conversion and parse, so an enormous page costs no more than the part that is
    // read.
    QByteArray bytes = WebHtmlNesting::bounded(html.left(kMaxReadChars).toUtf8());
    Result result;
    for (int tries = 0; tries < kParseTries; ++tries) {
        // A new budget for each try; the failed parse's blocks are freed at the end of the loop
        // body, before the next try allocates.
        ParserMemory memory;
        GumboOutput *parsed = memory.parse(bytes);
        // Keeps the highest peak over all tries, including the failed ones.
        result.parserBytes = std::max(result.parserBytes, memory.peakBytes());
        if (parsed) {
            const bool parsedWhole = tries == 0;
            // Set aside because assigning the writer's result below overwrites it.
            const size_t peak = result.parserBytes;
            result = Writer(caps, deadline).run(parsed->document);
            result.parserBytes = peak;
            // Reports a loss from any stage: the walk, a halved source or the first length limit.
            result.cut = result.cut || !parsedWhole || html.size() > kMaxReadChars;
            return result; // the memory goes with the parse
        }
        // The four tries thus see the whole, a half, a quarter and an eighth. The cut may fall
        // inside a tag, which HTML parsing tolerates.
        bytes.truncate(bytes.size() / 2);
    }
    // Reached when even the last try ran out of memory: an empty page, marked as cut.
    result.html = QStringLiteral("<html><head></head><body></body></html>");
    result.cut = true;
    return result;
}

// Answers how many leading characters the work budget covers. Each line is priced as a paragraph
// of its own: one element plus its characters, the long-run price applying past the cheap length.
qsizetype WebHtmlBounds::plainTextShown(QStringView text, qint64 work)
{
    qint64 left = work;
    for (qsizetype at = 0; at < text.size();) {
        const qsizetype end = text.indexOf('\n', at);
        const qint64 line = (end < 0 ? text.size() : end) - at;
        left -= kElementWork;
        const qint64 cheap = std::min(line, kLongRunChars);
        const qint64 fits = left <= cheap ? left : cheap + (left - cheap) / kLongRunCharWork;
        // The element's price may have taken the budget below zero; none of this line is shown
        // then, but the lines before it are.
        if (line > fits)
            return at + qsizetype(std::max<qint64>(fits, 0));
        left -= cheap + (line - cheap) * kLongRunCharWork;
        // Skips the newline as well. After a last line without one this passes the end, and the
        // loop stops.
        at += line + 1;
    }
    return text.size();
}

QString WebHtmlBounds::bounded(const QString &html)
{
    return bounded(html, Caps {});
}

} // namespace ui
