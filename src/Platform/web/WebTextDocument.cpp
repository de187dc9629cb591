#include "WebTextDocument.h"

#include "Font.h"
#include "MappedPixels.h"
#include "WebFormFields.h"
#include "WebHtmlBounds.h"

#include <QDeadlineTimer>
#include <QImage>
#include <QThread>

namespace ui
{

namespace
{
const QString kLinkStyle = QStringLiteral("a { color: #2f7bd9; text-decoration: none; }");
} // namespace

std::unique_ptr<WebTextDocument> WebTextDocument::build(const Page &page, QThread *shownOn)
{
    // The page is read in half the budget: the document and its layout take the rest.
    const QDeadlineTimer deadline(kBuildBudgetMs / 2);
    auto document = std::make_unique<WebTextDocument>();
    // The kit's face, sized in pixels: the document lays out at no fixed dpi.
    QFont font = Font::system(kFontPixelSize);
    font.setPixelSize(kFontPixelSize);
    document->setDefaultFont(font);
    document->setDocumentMargin(kMargin);
    document->setDefaultStyleSheet(kLinkStyle);
    document->setBaseUrl(page.base);
    if (page.plain)
        document->setPlainText(page.text.left(WebHtmlBounds::kMaxReadChars));
    else
        document->setHtml(WebFormFields::drawn(
            WebHtmlBounds::read(page.text, WebHtmlBounds::Caps {}, deadline).html, *document));
    for (auto it = page.pictures.begin(); it != page.pictures.end(); ++it)
        document->addResource(QTextDocument::ImageResource, it.key(), it.value());
    if (page.width > 0) {
        document->setTextWidth(page.width);
        document->size();
    }
    if (shownOn)
        document->moveToThread(shownOn);
    return document;
}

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
    QImage blank = blankImage(QSize(1, 1));
    return blank;
}

} // namespace ui
