#pragma once

#include "ContentMode.h"
#include "Image.h"
#include "RunLoop.h"
#include "View.h"

#include <QList>

namespace ui
{

// Shows an image by a content mode (stretchable images fill by their caps),
// or plays a sequence of frames on the run loop's clock.
class ImageView : public View
{
public:
    explicit ImageView(const QRectF &frame = {});
    explicit ImageView(const Image &image);

    const Image &image() const { return m_image; }
    void setImage(const Image &image);
    const Image &highlightedImage() const { return m_highlightedImage; }
    void setHighlightedImage(const Image &image);
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);
    ContentMode contentMode() const { return m_contentMode; }
    void setContentMode(ContentMode mode);

    // Frame sequences: the frames share the duration; repeat count 0 plays
    // for ever. When a counted run ends the view shows image(), or the last
    // frame when keepsLastFrame is set.
    void setAnimationImages(const QList<Image> &frames);
    const QList<Image> &animationImages() const { return m_frames; }
    void setAnimationDurationMs(qint64 ms) { m_durationMs = ms; }
    qint64 animationDurationMs() const { return m_durationMs; }
    void setAnimationRepeatCount(int count) { m_repeatCount = std::max(0, count); }
    int animationRepeatCount() const { return m_repeatCount; }
    void setKeepsLastFrame(bool keeps) { m_keepsLastFrame = keeps; }
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return m_timer.active(); }
    // What is on screen now.
    Image displayedImage() const;

    QSizeF sizeThatFits(const QSizeF &size) const override;

protected:
    void draw(QPainter &painter, const QRectF &rect) override;
    bool drawPlaced(QPainter &painter, const QTransform &toDevice, const QRectF &rect) override;
    QRectF opaqueContentRect(const QRectF &rect) const override;

private:
    void step();
    const Image &shownImage() const;

    Image m_image;
    Image m_highlightedImage;
    bool m_highlighted = false;
    ContentMode m_contentMode = ContentMode::ScaleToFill;
    QList<Image> m_frames;
    qint64 m_durationMs = 0;
    int m_repeatCount = 0;
    bool m_keepsLastFrame = false;
    int m_frameIndex = -1; // -1: not showing a frame
    int m_framesShown = 0;
    platform::TimerHandle m_timer;
    PrescaledImages::Slot m_copy; // the pre-scaled copy drawn last
};

} // namespace ui
