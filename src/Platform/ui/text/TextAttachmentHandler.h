#pragma once

#include "TextAttributes.h"

#include <QObject>
#include <QTextObjectInterface>

#include <memory>
#include <vector>

class QTextDocument;

namespace ui
{

// Sizes and draws the pictures of one text document.
class TextAttachmentHandler : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    static constexpr int kObjectType = QTextFormat::UserObject + 1;

    // Registers a handler owned by the document.
    static TextAttachmentHandler *install(QTextDocument &document);
    // The format of one picture character.
    QTextCharFormat formatFor(
        std::shared_ptr<const TextAttachment> attachment, const QTextCharFormat &base);

    QSizeF intrinsicSize(QTextDocument *doc, int posInDocument, const QTextFormat &format) override;
    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *doc, int posInDocument,
        const QTextFormat &format) override;
    // The size a picture is drawn at: its bounds' size, else the image's own.
    static QSizeF imageSize(const TextAttachment &attachment);

private:
    explicit TextAttachmentHandler(QObject *parent)
        : QObject(parent)
    {
    }
    const TextAttachment *attachmentOf(const QTextFormat &format) const;

    std::vector<std::shared_ptr<const TextAttachment>> m_attachments;
};

} // namespace ui
