#pragma once

#include "ImageView.h"

// One cell an emitter flies: an image view that always fills it, and the
// pool it returns to.
class LQEmitterViewCell : public ui::View {
public:
    explicit LQEmitterViewCell(const QRectF &frame = {});

    void setFrame(const QRectF &frame) override;
    ui::ImageView &imageView() const { return *m_imageView; }

    QString reuseIdentifier;

private:
    std::shared_ptr<ui::ImageView> m_imageView;
};
