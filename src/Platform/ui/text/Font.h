#pragma once

#include <QFont>
#include <QString>

class QPaintDevice;

namespace ui
{

// Fonts in points (one point is one unit of the view tree). The system face
// is Noto Sans CJK SC, so Chinese and Latin text share one look; a named
// family that is not installed falls back to the system face.
class Font
{
public:
    enum class Weight { Light, Regular, Medium, Bold };

    static QFont system(qreal pointSize, Weight weight = Weight::Regular);
    static QFont bold(qreal pointSize) { return system(pointSize, Weight::Bold); }
    static QFont named(const QString &family, qreal pointSize);
    static bool isInstalled(const QString &family);

    // Size in points of a font made here.
    static qreal pointSize(const QFont &font);
    static QFont withPointSize(const QFont &font, qreal pointSize);
    // Text is laid out against this device, so measuring and drawing agree on
    // every screen.
    static QPaintDevice *layoutDevice();
};

} // namespace ui
