#pragma once

#include "CollectionViewCell.h"
#include "Image.h"
#include "ImageDecoder.h"
#include "LQGiftDataModel.h"

#include <QUrl>

namespace ui
{
class Button;
class ImageView;
class Label;
} // namespace ui

// One slot of the gift panel: the gift's picture (animated only while
// chosen), its name under it, its price with the currency's icon, and the
// entry's corner mark. An empty slot is blank and cannot be chosen. An
// animation's frames are decoded on a worker within kPictureBudget; past it
// the still picture stays.
class LQGiftViewCell : public ui::CollectionViewCell
{
public:
    static inline const QString kReuseIdentifier
        = QStringLiteral("GIFT_VIEW_CELL_REUSE_IDENTIFIER");
    static constexpr qreal kFramesPerSecond = 12.0;
    // About 100 frames of 200 x 200: the cell shows 50 x 50 points.
    static constexpr ui::ImageDecoder::FrameBudget kPictureBudget { .frames = 120,
        .pixels = 4'000'000 };

    explicit LQGiftViewCell(const QRectF &frame = {});

    // An absent or empty entry leaves the cell blank.
    void setupWithGiftModel(const std::shared_ptr<LQGiftDataModel> &model);
    void setCellChoosen(bool chosen);
    void clearCell();

    // The picture's address: the image server's base joined with the resource.
    static QUrl pictureUrl(const LQGiftDataModel &model);
    // The currency's icon name, empty for a currency without one.
    static QString currencyIcon(const QString &currency);

    const std::shared_ptr<LQGiftDataModel> &currentModel() const { return m_currentModel; }
    bool isChosen() const { return m_isChosen; }
    ui::ImageView *selectedBGView() const { return m_selectedBGView.get(); }
    ui::Button *costBtn() const { return m_costBtn.get(); }
    ui::ImageView *giftImageView() const { return m_giftImageView.get(); }
    ui::ImageView *remarkView() const { return m_remarkView.get(); }
    ui::Label *nameLabel() const { return m_nameLabel.get(); }

    void prepareForReuse() override;
    void layoutSubviews() override;

private:
    void showPicture(const ui::Image &image, const QUrl &url);
    void showFrames(const QList<ui::Image> &frames);

    std::shared_ptr<LQGiftDataModel> m_currentModel;
    bool m_isChosen = false;
    std::shared_ptr<ui::ImageView> m_selectedBGView;
    std::shared_ptr<ui::Button> m_costBtn;
    std::shared_ptr<ui::ImageView> m_giftImageView;
    std::shared_ptr<ui::ImageView> m_remarkView;
    std::shared_ptr<ui::Label> m_nameLabel;
};
