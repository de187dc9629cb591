#pragma once

#include "CollectionViewCell.h"
#include "ImageView.h"
#include "ScrollView.h"

// One page of the full-screen preview: the picture at the screen's width in
// a black scroll view, at least a screen high (centred), scrolling when taller.
class LQFullImageCollectionViewCell : public ui::CollectionViewCell
{
public:
    static inline const QString kReuseIdentifier = QStringLiteral("cellReuseIdentifier");

    explicit LQFullImageCollectionViewCell(const QRectF &frame = {});

    ui::ScrollView &scrollView() const { return *m_scrollView; }
    ui::ImageView &fullImageView() const { return *m_fullImageView; }
    void setupFullImage(const ui::Image &image);
    // The asset the page shows (its picture is cleared when it changes).
    void setAssetURL(const QString &assetURL);
    const QString &assetURL() const { return m_assetURL; }

    void prepareForReuse() override;

private:
    std::shared_ptr<ui::ScrollView> m_scrollView;
    std::shared_ptr<ui::ImageView> m_fullImageView;
    QString m_assetURL;
};
