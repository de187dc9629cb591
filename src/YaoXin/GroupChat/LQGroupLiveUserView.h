#pragma once

#include "View.h"

#include <functional>

namespace ui
{
class ImageView;
}

// The corner badge of the group's broadcasting member: a 70-point picture
// with a blinking live mark at its top right; every touch runs clickHandler.
class LQGroupLiveUserView : public ui::View
{
public:
    static constexpr qreal kFaceSide = 70;
    static constexpr qreal kLiveInset = 5;
    static constexpr qreal kLiveScale = 1.5;
    static constexpr qint64 kBlinkMs = 1000;

    explicit LQGroupLiveUserView(const QRectF &frame);

    ui::ImageView &faceImageView() const { return *m_faceImageView; }
    ui::ImageView &liveImageView() const { return *m_liveImageView; }
    std::function<void()> clickHandler;

    void touchesBegan(const ui::TouchSet &touches, const ui::Event &event) override;

private:
    void initUI();

    std::shared_ptr<ui::ImageView> m_faceImageView;
    std::shared_ptr<ui::ImageView> m_liveImageView;
};
