/*
 * Shows a text document it does not own and maps its anchors to rectangles. Without a document,
 * drawing does nothing and the link queries come back empty. Document and view share one origin,
 * so points and rectangles pass between them unconverted.
 */
#include "WebContentView.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace ui
{

void WebContentView::setDocument(QTextDocument *document)
{
    m_document = document;
    setNeedsDisplay();
}

QString WebContentView::linkAt(const QPointF &point) const
{
    return m_document ? m_document->documentLayout()->anchorAt(point) : QString();
}

std::vector<WebContentView::Link> WebContentView::links() const
{
    std::vector<Link> found;
    if (!m_document)
        return found;
    QAbstractTextDocumentLayout *layout = m_document->documentLayout();
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        const QRectF blockRect = layout->blockBoundingRect(block);
        const QTextLayout *text = block.layout();
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || !fragment.charFormat().isAnchor())
                continue;
            // Fragment positions count from the start of the document, while the block's text
            // layout counts from the start of the block.
            const int start = fragment.position() - block.position();
            const QTextLine line = text->lineForTextPosition(start);
            if (!line.isValid())
                continue;
            // A link that wraps is reported by its part on the first line: from 70 to 90 on a line
            // holding 60 to 80, it ends at 80.
            const int end
                = std::min(start + fragment.length(), line.textStart() + line.textLength());
            const qreal left = line.cursorToX(start);
            const qreal right = line.cursorToX(end);
            found.push_back({ fragment.charFormat().anchorHref(),
                QRectF(
                    blockRect.x() + left, blockRect.y() + line.y(), right - left, line.height()) });
        }
    }
    return found;
}

void WebContentView::draw(QPainter &painter, const QRectF &rect)
{
    if (!m_document)
        return;
    painter.save();
    m_document->drawContents(&painter, rect);
    painter.restore();
}

} // namespace ui
