#pragma once

#include "AnimatableContent.h"
#include "View.h"

#include <QImage>

#include <deque>
#include <optional>

namespace ui
{

// A view that shows an image as its contents, placed by a gravity. The
// "contents" key path animates it: key frames of images play an image sequence.
class ContentsLayer : public View, public AnimatableContent
{
public:
    enum class Gravity { Resize, ResizeAspect, ResizeAspectFill, Center };

    using View::View;

    QImage contents() const { return m_contents; }
    void setContents(const QImage &image);
    Gravity contentsGravity() const { return m_gravity; }
    void setContentsGravity(Gravity gravity);
    // What is drawn now (the presentation's image while one animates).
    QImage drawnContents() const { return m_presented ? *m_presented : m_contents; }

    std::optional<AnimationValue> modelValue(const QString &keyPath) const override;
    void setPresentationValue(const QString &keyPath, const AnimationValue &value) override;
    void clearPresentationValues() override;

protected:
    void draw(QPainter &painter, const QRectF &rect) override;

private:
    // An image of the contents (or of a frame of a sequence) scaled once to
    // the pixels it takes, so frames after the first only blend.
    struct Scaled {
        qint64 cacheKey = 0;
        QSize pixels;
        QImage image;
    };
    const QImage &scaled(const QImage &image, const QSize &pixels, qreal dpr);

    QImage m_contents;
    std::deque<Scaled> m_scaled; // the last used first
    std::optional<QImage> m_presented;
    Gravity m_gravity = Gravity::Resize;
};

} // namespace ui
