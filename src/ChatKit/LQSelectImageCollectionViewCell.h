#pragma once

#include "Button.h"
#include "CollectionViewCell.h"

#include <QImage>

#include <functional>

class LQButton;

// One photo of the album picker: the photo as the background of imageBtn
// and a round select mark above it. Shows the thumbnail of one asset URL
// only (cleared for a new URL; a thumbnail for another URL is dropped).
class LQSelectImageCollectionViewCell : public ui::CollectionViewCell
{
public:
    static inline const QString kReuseIdentifier
        = QStringLiteral("collectionViewCellReuseIdentifier");
    using Handler = std::function<void(LQSelectImageCollectionViewCell &cell)>;

    explicit LQSelectImageCollectionViewCell(const QRectF &frame = {});

    ui::Button &imageBtn() const { return *m_imageBtn; }
    LQButton &selectBtn() const { return *m_selectBtn; }
    bool imageSelected() const { return m_imageSelected; }
    void setImageSelected(bool selected);
    bool hasDidSelectCellHandler() const { return bool(m_didSelectCellHandler); }
    void setDidSelectCellHandler(Handler handler) { m_didSelectCellHandler = std::move(handler); }

    void setAssetURL(const QString &assetURL);
    const QString &assetURL() const { return m_assetURL; }
    void setThumbnail(const QString &assetURL, const QImage &image);

    void onClickSelectBtn();

    void prepareForReuse() override;
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Button> m_imageBtn;
    std::shared_ptr<LQButton> m_selectBtn;
    bool m_imageSelected = false;
    QString m_assetURL;
    Handler m_didSelectCellHandler;
};
