#pragma once

#include <QTextDocument>
#include <QUrl>

#include <functional>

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

    explicit WebTextDocument(ImageWanted imageWanted);

    // The page's <title>, white space folded.
    QString title() const;

protected:
    QVariant loadResource(int type, const QUrl &name) override;

private:
    ImageWanted m_imageWanted;
};

} // namespace ui
