#pragma once

#include "View.h"

#include <QImage>

#include <functional>
#include <vector>

namespace ui
{

// The picker's content: thumbnails in rows of four, or one camera frame
// with a shutter button beneath it. Reports the tapped cell.
class ImagePickerGridView : public View
{
public:
    static constexpr int kColumns = 4;
    static constexpr qreal kGap = 2;
    static constexpr qreal kShutterSize = 66;

    explicit ImagePickerGridView(const QRectF &frame);

    void setThumbnails(std::vector<QImage> thumbnails);
    void setCameraFrame(const QImage &frame);
    void setTapHandler(std::function<void(int)> handler) { m_onTap = std::move(handler); }
    QRectF cellRect(int index) const;

    void draw(QPainter &painter, const QRectF &rect) override;

private:
    std::vector<QImage> m_thumbnails;
    QImage m_cameraFrame;
    std::function<void(int)> m_onTap;
};

} // namespace ui
