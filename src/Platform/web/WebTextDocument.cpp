#include "WebTextDocument.h"

#include <QImage>

namespace ui
{

WebTextDocument::WebTextDocument(ImageWanted imageWanted)
    : m_imageWanted(std::move(imageWanted))
{
}

QString WebTextDocument::title() const
{
    return metaInformation(QTextDocument::DocumentTitle).simplified();
}

QVariant WebTextDocument::loadResource(int type, const QUrl &name)
{
    if (type != QTextDocument::ImageResource)
        return {};
    if (m_imageWanted)
        m_imageWanted(name);
    // A blank stand-in until the picture arrives (added resources win over it).
    QImage blank(1, 1, QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::transparent);
    return blank;
}

} // namespace ui
