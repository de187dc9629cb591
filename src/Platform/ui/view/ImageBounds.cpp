/*
 * Turns a declared canvas into a decoding size, which ImageReading asks for before read() lets it
 * decode.
 */
#include "ImageBounds.h"

#include "ImageReading.h"

namespace ui
{

QSize ImageBounds::decodeSize(const QSize &canvas, const QSize &shown)
{
    if (canvas.isEmpty() || qint64(canvas.width()) * canvas.height() > kCanvasPixelBudget)
        return {};
    if (shown.isEmpty() || (canvas.width() <= shown.width() && canvas.height() <= shown.height()))
        return canvas;
    // 4000x10 shown in 100x100 scales to 100x0; the one-pixel floor keeps that from meaning
    // refused.
    return canvas.scaled(shown, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

QImage ImageBounds::read(const QByteArray &bytes, const QSize &shown)
{
    return ImageReading(bytes, shown).read();
}

} // namespace ui
