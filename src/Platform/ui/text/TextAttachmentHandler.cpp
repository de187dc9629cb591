/*
 * Lets a text document show pictures as inline objects. formatFor() keeps the attachment in a list
 * and writes its index into a character format; when the layout later asks for a size or a
 * drawing, that index leads back to the attachment. The list only grows, so an index stored in the
 * document stays valid as long as the handler lives.
 */
#include "TextAttachmentHandler.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>

namespace ui
{

namespace
{
constexpr int kIndexProperty = QTextFormat::UserProperty + 1;
}

TextAttachmentHandler *TextAttachmentHandler::install(QTextDocument &document)
{
    auto *handler = new TextAttachmentHandler(&document);
    document.documentLayout()->registerHandler(kObjectType, handler);
    return handler;
}

QTextCharFormat TextAttachmentHandler::formatFor(
    std::shared_ptr<const TextAttachment> attachment, const QTextCharFormat &base)
{
    QTextCharFormat format = base;
    format.setObjectType(kObjectType);
    // Read before the push below, so the first attachment gets index 0 and the next gets 1.
    format.setProperty(kIndexProperty, int(m_attachments.size()));
    format.setVerticalAlignment(QTextCharFormat::AlignBaseline);
    m_attachments.push_back(std::move(attachment));
    return format;
}

const TextAttachment *TextAttachmentHandler::attachmentOf(const QTextFormat &format) const
{
    const int index = format.intProperty(kIndexProperty);
    if (index < 0 || index >= int(m_attachments.size()))
        return nullptr;
    return m_attachments[size_t(index)].get();
}

QSizeF TextAttachmentHandler::imageSize(const TextAttachment &attachment)
{
    return attachment.bounds.size().isEmpty() ? attachment.image.size() : attachment.bounds.size();
}

// The object stands on the baseline; its height is what rises above it, so a
// picture lowered by bounds.y hangs below the baseline when drawn.
QSizeF TextAttachmentHandler::intrinsicSize(QTextDocument *, int, const QTextFormat &format)
{
    const TextAttachment *attachment = attachmentOf(format);
    if (!attachment)
        return {};
    const QSizeF size = imageSize(*attachment);
    // A picture 20 high with bounds.y of -4 rises 16 above the baseline. The floor of 1 keeps the
    // height positive when the picture hangs wholly below it.
    return QSizeF(size.width(), std::max(1.0, size.height() + attachment->bounds.y()));
}

void TextAttachmentHandler::drawObject(
    QPainter *painter, const QRectF &rect, QTextDocument *, int, const QTextFormat &format)
{
    const TextAttachment *attachment = attachmentOf(format);
    if (!attachment)
        return;
    const QSizeF size = imageSize(*attachment);
    // Takes only the position from rect: its height may be 16 for a picture 20 high, and the last
    // 4 must still be drawn, below the baseline.
    attachment->image.draw(*painter, QRectF(rect.x(), rect.y(), size.width(), size.height()));
}

} // namespace ui
