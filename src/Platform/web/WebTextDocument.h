#pragma once

#include <QHash>
#include <QImage>
#include <QTextDocument>
#include <QUrl>

#include <functional>
#include <memory>

class QThread;

namespace ui
{

// The rich-text document of one page. Resources come only from what the web
// view fetched and added: a picture not there yet is asked for through the
// callback and drawn blank meanwhile; nothing is ever read from local files,
// and style sheets and scripts are not loaded.
class WebTextDocument : public QTextDocument
{
public:
    using ImageWanted = std::function<void(const QUrl &url)>;

    static constexpr qreal kMargin = 12;
    static constexpr int kFontPixelSize = 15;

    struct Page {
        QString text;
        bool plain = false;
        QUrl base;
        qreal width = 0; // laid out for it when set
        QHash<QUrl, QImage> pictures; // arrived already, by address
    };
    // On any thread: the page read (bounded by WebHtmlBounds' caps, its work
    // budget and its time budget) and laid out, then handed to the thread
    // that shows it. A page not shown whole ends with the cut notice, which
    // says that some of it is not shown.
    static std::unique_ptr<WebTextDocument> build(const Page &page, QThread *shownOn);
    static QString cutNotice();

    explicit WebTextDocument(ImageWanted imageWanted = {});
    // Set once the document is on the thread that shows it.
    void setImageWanted(ImageWanted imageWanted) { m_imageWanted = std::move(imageWanted); }

    // The page's <title>, white space folded.
    QString title() const;

protected:
    QVariant loadResource(int type, const QUrl &name) override;

private:
    ImageWanted m_imageWanted;
};

} // namespace ui
