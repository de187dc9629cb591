#pragma once

// A bench frame drawn as the window draws one: into a picture kept from
// frame to frame (the window's backing store), over what the last frame
// left, its pages mapped in once. A snapshot makes a fresh picture each
// time, whose mapping (4 MB at 2x) would weigh on every frame measured.
#include "MappedPixels.h"
#include "View.h"
#include "ViewRenderer.h"
#include "Window.h"

#include <QImage>
#include <QPainter>

#include <cmath>

namespace bench
{

class KeptFrame
{
public:
    explicit KeptFrame(qreal scale = 2)
        : m_scale(scale)
    {
    }
    // The window laid out and drawn, as its host draws it.
    QImage &draw(ui::Window &window)
    {
        QPainter painter(&pictureFor(window));
        painter.scale(m_scale, m_scale);
        window.render(painter);
        return m_picture;
    }
    // A view out of a window (a screen's), laid out and drawn in its bounds.
    const QImage &draw(ui::View &view)
    {
        view.layoutIfNeeded();
        QPainter painter(&pictureFor(view));
        painter.scale(m_scale, m_scale);
        painter.translate(-view.bounds().topLeft());
        ui::ViewRenderer::render(painter, view);
        return m_picture;
    }

private:
    QImage &pictureFor(const ui::View &view)
    {
        const QSize pixels(int(std::ceil(view.bounds().width() * m_scale)),
            int(std::ceil(view.bounds().height() * m_scale)));
        if (m_picture.size() != pixels)
            m_picture = ui::blankImage(pixels.expandedTo(QSize(1, 1)));
        return m_picture;
    }

    qreal m_scale;
    QImage m_picture;
};

} // namespace bench
