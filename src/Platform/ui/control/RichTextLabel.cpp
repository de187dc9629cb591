/*
 * Builds a text from strings, attributed runs and pictures, marks the links in it and reports taps
 * on them. m_content holds what was added, and rebuild() passes a copy with the link styling to
 * Label, so a change to the content shows only after rebuild(). A layout given to
 * setSharedLayout() replaces Label's own for measuring and drawing until the next rebuild() drops
 * it. m_inline ties the added views to the attachments being drawn, and draw() refreshes their
 * images.
 */
#include "RichTextLabel.h"

#include "Touch.h"

#include <QFontMetricsF>
#include <QRegularExpression>

namespace ui
{

namespace
{
const QColor kTouchedLinkBackground(0, 0, 0, 40);

const QRegularExpression &linkPattern()
{
    static const QRegularExpression pattern(QStringLiteral(
        "(?:(?<![A-Za-z])[A-Za-z]{3,9}:(?://)?|www\\.|[A-Za-z0-9._%+\\-]+@)"
        "[A-Za-z0-9.\\-]+(?::[0-9]+)?(?:[/?#][A-Za-z0-9\\-._~:/?#@!$&'()*+,;=%]*)?"));
    return pattern;
}
} // namespace

RichTextLabel::RichTextLabel(const QRectF &frame)
    : Label(frame)
{
    // Label's constructor turns touches off, and links need them.
    setUserInteractionEnabled(true);
    setNumberOfLines(0);
}

void RichTextLabel::appendText(const QString &text)
{
    m_content.append(text);
    rebuild();
}

void RichTextLabel::appendAttributedText(const AttributedString &text)
{
    m_content.append(text);
    rebuild();
}

void RichTextLabel::appendView(std::shared_ptr<ImageView> view)
{
    if (!view)
        return;
    auto attachment = std::make_shared<TextAttachment>();
    const QSizeF size = view->frame().size();
    // Hanging by the font's descent puts the view's bottom on the line's bottom.
    attachment->bounds = QRectF(QPointF(0, -QFontMetricsF(font()).descent()), size);
    attachment->image = view->displayedImage();
    m_content.append(AttributedString::attachment(*attachment));
    // The run's own copy is what the layout draws; keep that one to refill.
    const auto &run = m_content.runs().back();
    // Entries are added in text order, which fillPicturesOf() relies on when it pairs them with
    // attachments again.
    m_inline.push_back(
        { view, std::const_pointer_cast<TextAttachment>(run.attributes.attachment) });
    // The move comes last, since it empties the pointer that m_inline has just copied.
    m_views.push_back(std::move(view));
    rebuild();
}

// Custom links are ranges in the old text, so they go with it. Nothing is rebuilt here: the label
// shows its former text until a caller fills in new content and calls rebuild().
void RichTextLabel::clearContent()
{
    m_content = AttributedString();
    m_customLinks.clear();
    m_views.clear();
    m_inline.clear();
    m_touched.reset();
}

void RichTextLabel::setContentText(const QString &text)
{
    clearContent();
    m_content.append(text);
    rebuild();
}

void RichTextLabel::setContentAttributedText(const AttributedString &text)
{
    clearContent();
    m_content = text;
    rebuild();
}

// The range is cut to the text present now: start 8 and length 5 in 10 characters leave 2. So the
// text must be added before its link; text appended later does not shift the range.
void RichTextLabel::addCustomLink(const QVariant &data, int start, int length, const QColor &color)
{
    start = std::clamp(start, 0, m_content.length());
    length = std::clamp(length, 0, m_content.length() - start);
    if (length == 0)
        return;
    m_customLinks.push_back({ start, length, data, color, false });
    rebuild();
}

void RichTextLabel::setLinkColor(const QColor &color)
{
    m_linkColor = color;
    rebuild();
}

void RichTextLabel::setDetectsLinks(bool detects)
{
    m_detectsLinks = detects;
    rebuild();
}

std::vector<std::pair<int, int>> RichTextLabel::detectLinks(const QString &text)
{
    std::vector<std::pair<int, int>> found;
    auto it = linkPattern().globalMatch(text);
    while (it.hasNext()) {
        const auto match = it.next();
        found.emplace_back(int(match.capturedStart()), int(match.capturedLength()));
    }
    return found;
}

// Custom links come first and win: a detected link that overlaps one is left out. Ranges that only
// touch do not overlap, so a custom link over 5 to 9 leaves one found at 10 in the list. A
// detected link carries its own text as data.
std::vector<RichTextLabel::Link> RichTextLabel::links() const
{
    std::vector<Link> all = m_customLinks;
    if (!m_detectsLinks)
        return all;
    const QString &text = m_content.string();
    for (const auto &found : detectLinks(text)) {
        // Plain variables: clang 14 cannot capture structured bindings.
        const int start = found.first;
        const int length = found.second;
        const bool covered = std::any_of(m_customLinks.begin(), m_customLinks.end(),
            [&](const Link &l) { return start < l.start + l.length && l.start < start + length; });
        if (!covered)
            all.push_back({ start, length, text.mid(start, length), {}, true });
    }
    return all;
}

void RichTextLabel::rebuild()
{
    // The shared layout shows the former text, so it is dropped, and m_inline is pointed back at
    // the attachments of m_content.
    if (m_shared) {
        m_shared.reset();
        fillPicturesOf(m_content);
    }
    // Styling goes on a copy, so highlights and colours from an earlier pass do not pile up in
    // m_content.
    AttributedString shown = m_content;
    for (const Link &link : links()) {
        TextAttributes attributes;
        attributes.foregroundColor = link.color.isValid() ? link.color : m_linkColor;
        attributes.link = link.data;
        if (link.detected)
            attributes.underline = true;
        // The links are made anew on each call, so the touched one is recognised by its start.
        if (m_touched && m_touched->start == link.start)
            attributes.backgroundColor = kTouchedLinkBackground;
        shown.addAttributes(attributes, link.start, link.length);
    }
    setAttributedText(shown);
}

std::optional<RichTextLabel::Link> RichTextLabel::linkAt(const QPointF &point) const
{
    const QRectF textRect = textRectForBounds(bounds(), numberOfLines());
    // The layout counts from its own top left, so the offset that centres the text is taken off
    // first.
    const int index = layout().characterIndexAt(point - textRect.topLeft());
    if (index < 0)
        return std::nullopt;
    for (const Link &link : links()) {
        if (index >= link.start && index < link.start + link.length)
            return link;
    }
    return std::nullopt;
}

std::optional<RichTextLabel::Link> RichTextLabel::linkAtTouch(const TouchSet &touches) const
{
    if (touches.empty())
        return std::nullopt;
    return linkAt(touches.front()->locationInView(this));
}

void RichTextLabel::touchesBegan(const TouchSet &touches, const Event &event)
{
    m_touched = linkAtTouch(touches);
    if (!m_touched) {
        Label::touchesBegan(touches, event);
        return;
    }
    // The highlight needs a new text, so a shared layout is given up here and Label's own takes
    // over.
    rebuild();
}

void RichTextLabel::touchesMoved(const TouchSet &touches, const Event &event)
{
    // The highlight stays while the finger is down; the end decides the tap.
    if (!m_touched)
        Label::touchesMoved(touches, event);
}

void RichTextLabel::touchesEnded(const TouchSet &touches, const Event &event)
{
    if (!m_touched) {
        Label::touchesEnded(touches, event);
        return;
    }
    // The link under the finger is looked up before rebuild() replaces the layout. A tap counts
    // when it ends on the link it began on.
    const auto now = linkAtTouch(touches);
    const Link touched = *m_touched;
    m_touched.reset();
    rebuild();
    // Runs last and with a local copy, so the handler may change the content: the touch state is
    // already cleared.
    if (now && now->start == touched.start && onLinkTapped)
        onLinkTapped(touched.data);
}

void RichTextLabel::touchesCancelled(const TouchSet &touches, const Event &event)
{
    if (!m_touched) {
        Label::touchesCancelled(touches, event);
        return;
    }
    m_touched.reset();
    rebuild();
}

// Lays out the text as shown, links included, without storing the result. Label's shadow, disabled
// colour and shrinking are not applied.
TextLayout RichTextLabel::layoutForWidth(qreal width) const
{
    TextStyle style;
    style.font = font();
    style.color = textColor();
    style.alignment = textAlignment();
    style.numberOfLines = numberOfLines();
    style.lineBreakMode = lineBreakMode();
    return TextLayout(attributedText(), style, width);
}

// The layout must come from the same content, as link ranges count in m_content while the drawing
// follows the layout. Null only drops the current one.
void RichTextLabel::setSharedLayout(std::shared_ptr<const TextLayout> layout)
{
    m_shared = std::move(layout);
    if (!m_shared)
        return;
    fillPicturesOf(m_shared->shownText());
    setNeedsDisplay();
}

// Pairs the first attachment in the text with the first entry of m_inline and so on, so that
// draw() refills the objects that are painted. Attachments beyond the last entry are left alone.
void RichTextLabel::fillPicturesOf(const AttributedString &text)
{
    // A layout draws the attachments of the text it was made from, in order.
    size_t next = 0;
    for (const auto &run : text.runs()) {
        if (run.attributes.attachment && next < m_inline.size())
            m_inline[next++].attachment
                = std::const_pointer_cast<TextAttachment>(run.attributes.attachment);
    }
}

QSizeF RichTextLabel::sizeThatFits(const QSizeF &size) const
{
    // The shared size holds only for the exact width it was laid out in; for another width Label
    // measures.
    if (m_shared && size.width() == m_shared->width())
        return m_shared->size();
    return Label::sizeThatFits(size);
}

// Centres like Label but by the shared layout's height. Drawing and linkAt() both take this rect,
// so touches are matched to where the text is painted.
QRectF RichTextLabel::textRectForBounds(const QRectF &bounds, int numberOfLines) const
{
    if (!m_shared)
        return Label::textRectForBounds(bounds, numberOfLines);
    const qreal height = m_shared->exactSize().height();
    return QRectF(bounds.x(), bounds.y() + (bounds.height() - height) / 2, bounds.width(), height);
}

void RichTextLabel::drawTextInRect(QPainter &painter, const QRectF &rect)
{
    if (m_shared)
        return m_shared->draw(painter, rect.topLeft());
    Label::drawTextInRect(painter, rect);
}

// The images must be in place before Label paints. Only the image changes, while the bounds were
// fixed in appendView(), so the layout stays valid when a picture arrives late.
void RichTextLabel::draw(QPainter &painter, const QRectF &rect)
{
    // Pictures that arrived since the last pass take their reserved places.
    for (const Inline &item : m_inline)
        item.attachment->image = item.view->displayedImage();
    Label::draw(painter, rect);
}

} // namespace ui
