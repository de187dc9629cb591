#pragma once

#include "ImageView.h"
#include "Label.h"

#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace ui
{

// A label built by appending pieces (plain text in the label's font and
// colour, attributed text, inline picture views bottom-aligned in their line)
// with tappable links: custom ones (data, range, colour) and web links it finds
// itself, underlined and highlighted while touched. A picture view whose image
// arrives later fills its reserved place without a new layout.
class RichTextLabel : public Label
{
public:
    struct Link {
        int start = 0;
        int length = 0;
        QVariant data; // the matched text for a detected link
        QColor color; // invalid: the label's link colour
        bool detected = false;
    };

    explicit RichTextLabel(const QRectF &frame = {});

    void appendText(const QString &text);
    void appendAttributedText(const AttributedString &text);
    // Reserves the view's frame size in the text; the view keeps its frame size.
    void appendView(std::shared_ptr<ImageView> view);
    // Replaces everything (pieces, custom links) by plain text.
    void setContentText(const QString &text);
    void setContentAttributedText(const AttributedString &text);
    const AttributedString &content() const { return m_content; }
    const std::vector<std::shared_ptr<ImageView>> &inlineViews() const { return m_views; }

    void addCustomLink(const QVariant &data, int start, int length, const QColor &color = {});
    QColor linkColor() const { return m_linkColor; }
    void setLinkColor(const QColor &color);
    void setDetectsLinks(bool detects);
    // Custom links first, then detected ones, in text order.
    std::vector<Link> links() const;
    // The link under a point in the label's bounds, or none.
    std::optional<Link> linkAt(const QPointF &point) const;
    // The link being touched, or -1.
    int highlightedLinkStart() const { return m_touched ? m_touched->start : -1; }

    std::function<void(const QVariant &data)> onLinkTapped;

    // The current content laid out for a width, as this label draws it (no
    // shadow, no shrinking): what a cache of laid-out texts keeps.
    TextLayout layoutForWidth(qreal width) const;
    // Adopts a layout of the same content made earlier (by this label or
    // another, from a cache): measuring at its width, drawing and finding
    // links read it instead of laying the text out again. Inline views fill
    // its pictures. Any change of content, links or highlight drops it.
    void setSharedLayout(std::shared_ptr<const TextLayout> layout);
    bool hasSharedLayout() const { return m_shared != nullptr; }

    QSizeF sizeThatFits(const QSizeF &size) const override;
    QRectF textRectForBounds(const QRectF &bounds, int numberOfLines) const override;

    // Web links in text: a scheme of 3 to 9 Latin letters with ":" (and "//"),
    // "www." or "user@", then a host, an optional port, path, query, fragment.
    static std::vector<std::pair<int, int>> detectLinks(const QString &text);

    void touchesBegan(const TouchSet &touches, const Event &event) override;
    void touchesMoved(const TouchSet &touches, const Event &event) override;
    void touchesEnded(const TouchSet &touches, const Event &event) override;
    void touchesCancelled(const TouchSet &touches, const Event &event) override;

protected:
    void draw(QPainter &painter, const QRectF &rect) override;
    void drawTextInRect(QPainter &painter, const QRectF &rect) override;

private:
    struct Inline {
        std::shared_ptr<ImageView> view;
        std::shared_ptr<TextAttachment> attachment;
    };
    void rebuild();
    void clearContent();
    std::optional<Link> linkAtTouch(const TouchSet &touches) const;
    // Points the inline views at the pictures a text's layout draws.
    void fillPicturesOf(const AttributedString &text);
    const TextLayout &layout() const { return m_shared ? *m_shared : currentLayout(); }

    AttributedString m_content;
    std::vector<Link> m_customLinks;
    std::vector<std::shared_ptr<ImageView>> m_views;
    std::vector<Inline> m_inline;
    QColor m_linkColor { 0x22, 0x55, 0x99 };
    bool m_detectsLinks = true;
    std::optional<Link> m_touched;
    std::shared_ptr<const TextLayout> m_shared;
};

} // namespace ui
