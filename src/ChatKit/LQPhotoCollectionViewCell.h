#pragma once

#include "CollectionViewCell.h"
#include "ImageView.h"

#include <QImage>

#include <functional>

class LQButton;

// One recent photo of the photo panel with its round select mark. A tap
// strictly inside the mark reports didClickSelectBtn, any other tap on the
// photo didClickImage. The cell shows the thumbnail of one asset URL: it is
// cleared when it gets another URL, and a thumbnail for any other URL is
// dropped.
class LQPhotoCollectionViewCell : public ui::CollectionViewCell
{
public:
    static inline const QString kReuseIdentifier = QStringLiteral("cellPhotoReuseIdentifier");
    using Callback = std::function<void(LQPhotoCollectionViewCell &cell)>;

    explicit LQPhotoCollectionViewCell(const QRectF &frame = {});

    ui::ImageView &photoImageView() const { return *m_photoImageView; }
    LQButton &selectBtn() const { return *m_selectBtn; }
    void setDidClickSelectBtn(Callback callback) { m_didClickSelectBtn = std::move(callback); }
    void setDidClickImage(Callback callback) { m_didClickImage = std::move(callback); }

    // The asset this cell shows; a new URL clears the picture.
    void setAssetURL(const QString &assetURL);
    const QString &assetURL() const { return m_assetURL; }
    // The thumbnail read for assetURL; ignored when the cell shows another asset now.
    void setThumbnail(const QString &assetURL, const QImage &image);

    bool isImageSelected() const;
    void setIsImageSelected(bool selected);
    void setupSelected();
    void setupUnseleted();

    void onClickSelectBtn();
    void onClickImage(const QPointF &pointInPhoto);

    void prepareForReuse() override;
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::ImageView> m_photoImageView;
    std::shared_ptr<LQButton> m_selectBtn;
    QString m_assetURL;
    Callback m_didClickSelectBtn;
    Callback m_didClickImage;
};
