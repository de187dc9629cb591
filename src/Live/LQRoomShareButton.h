#pragma once

#include "Control.h"

#include <functional>

namespace ui
{
class ImageView;
class Label;
} // namespace ui

// One platform of the share sheet: its picture over its name. It reports its
// tag as soon as a finger comes down on it.
class LQRoomShareButton : public ui::Control
{
public:
    LQRoomShareButton(const QRectF &frame, int tag, const QString &imageName, const QString &title);

    std::function<void(int tag)> onCLickBtnHandler;

    ui::ImageView &shareImageView() const { return *m_shareImageView; }
    ui::Label &shareLabel() const { return *m_shareLabel; }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::ImageView> m_shareImageView;
    std::shared_ptr<ui::Label> m_shareLabel;
};
