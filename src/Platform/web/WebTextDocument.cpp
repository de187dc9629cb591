/*
 * Turns a fetched page into a laid-out text document for the web view. Plain text is trimmed to
 * the work budget, while HTML goes through the bounded reader and then the form-field step before
 * the rich-text parser sees it. Either way, a page that lost something gets a closing notice.
 * Pictures, layout and the move to the showing thread follow, in that order.
 */
#include "WebTextDocument.h"

#include "Font.h"
#include "MappedPixels.h"
#include "WebFormFields.h"
#include "WebHtmlBounds.h"

#include <QImage>
#include <QTextCursor>
#include <QThread>

namespace ui
{

namespace
{
const QString kLinkStyle = QStringLiteral("a { color: #2f7bd9; text-decoration: none; }");
const QColor kNoticeColor(0x99, 0x99, 0x99);

// The page's end says that it is not the page's end.
void appendCutNotice(QTextDocument &document)
{
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    QTextBlockFormat block;
    block.setAlignment(Qt::AlignHCenter);
    block.setTopMargin(WebTextDocument::kMargin);
    QTextCharFormat text;
    text.setForeground(kNoticeColor);
    // A new block keeps the centring and margin off the page's own last paragraph.
    cursor.insertBlock(block, text);
    cursor.insertText(WebTextDocument::cutNotice(), text);
}
} // namespace

QString WebTextDocument::cutNotice()
{
    return QStringLiteral("页面内容过多，部分内容未能显示");
}

std::unique_ptr<WebTextDocument> WebTextDocument::build(const Page &page, QThread *shownOn)
{
    auto document = std::make_unique<WebTextDocument>();
    // The kit's face, sized in pixels: the document lays out at no fixed dpi.
    QFont font = Font::system(kFontPixelSize);
    font.setPixelSize(kFontPixelSize);
    document->setDefaultFont(font);
    document->setDocumentMargin(kMargin);
    // Must precede setHtml: the default style sheet applies only to markup parsed after it is set.
    document->setDefaultStyleSheet(kLinkStyle);
    document->setBaseUrl(page.base);
    bool cut = false;
    if (page.plain) {
        const qsizetype shown = WebHtmlBounds::plainTextShown(page.text);
        // With 500 characters of which 300 fit, the first 300 are shown and the page counts as
        // cut.
        cut = shown < page.text.size();
        document->setPlainText(page.text.left(shown));
    } else {
        const WebHtmlBounds::Result read = WebHtmlBounds::read(page.text, WebHtmlBounds::Caps {});
        cut = read.cut;
        document->setHtml(WebFormFields::drawn(read.html, *document));
    }
    if (cut)
        appendCutNotice(*document);
    // Added before the layout below, so lines are broken around real picture sizes, not the 1x1
    // blank.
    for (auto it = page.pictures.begin(); it != page.pictures.end(); ++it)
        document->addResource(QTextDocument::ImageResource, it.key(), it.value());
    if (page.width > 0) {
        document->setTextWidth(page.width);
        // Asking for the size forces the layout now, on the building thread; the result is not
        // needed.
        document->size();
    }
    // Comes last: once moved, the document belongs to the other thread. Null leaves it on this
    // one.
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
