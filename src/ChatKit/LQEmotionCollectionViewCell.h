#pragma once

#include "CollectionViewCell.h"
#include "Guard.h"
#include "ImageView.h"
#include "WebImageTypes.h"

#include <functional>

// One emotion picture of the emotion panel. An animated picture shows its
// first frame; a key that fails to load leaves the cell empty.
class LQEmotionCollectionViewCell : public ui::CollectionViewCell
{
public:
    static inline const QString kReuseIdentifier
        = QStringLiteral("EmotionCollectionViewCellReuseIdentifier");
    using Loader
        = std::function<void(ui::ImageView &view, const QString &key, ui::WebImageCompletion done)>;

    explicit LQEmotionCollectionViewCell(const QRectF &frame = {});

    // Loads pictures by relative key; replaceable in tests.
    static Loader &imageLoader();

    // An empty key (a blank entry) shows nothing.
    void setupWithImageKey(const QString &key);
    void setGIFWithName(const QString &name);
    ui::ImageView &emotionImageView() const { return *m_emotionImageView; }
    void prepareForReuse() override;
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::ImageView> m_emotionImageView;
    QString m_key;
    platform::Guard m_guard;
};
