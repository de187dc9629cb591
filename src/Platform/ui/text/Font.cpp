#include "Font.h"

#include <QFontDatabase>
#include <QHash>
#include <QImage>

namespace ui
{

namespace
{
// Qt sizes fonts in typographic points at the device's dots per inch; the
// layout device has 96, so one of our points is 72/96 of Qt's.
constexpr qreal kQtPointsPerPoint = 72.0 / 96.0;
constexpr int kLayoutDotsPerMeter = 3780; // 96 dpi
const char *const kSystemFamily = "Noto Sans CJK SC";

// Faces the client names that this desktop lacks, and the installed face of
// the same kind drawn instead.
QString installedFaceFor(const QString &family)
{
    if (family == QLatin1String("Georgia") && !QFontDatabase::hasFamily(family))
        return QStringLiteral("DejaVu Serif");
    return family;
}

// The face drawn for a named family; empty when none is installed. Each
// question to the font database goes through fontconfig's substitutions (a
// list row asks as it is filled), and the installed faces stay while the
// client runs. Per thread: text is laid out on worker threads too.
QString drawnFaceFor(const QString &asked)
{
    thread_local QHash<QString, QString> faces;
    auto known = faces.constFind(asked);
    if (known == faces.constEnd()) {
        const QString family = installedFaceFor(asked);
        known = faces.insert(asked, Font::isInstalled(family) ? family : QString());
    }
    return *known;
}

QFont::Weight qtWeight(Font::Weight weight)
{
    switch (weight) {
    case Font::Weight::Light:
        return QFont::Light;
    case Font::Weight::Medium:
        return QFont::Medium;
    case Font::Weight::Bold:
        return QFont::Bold;
    case Font::Weight::Regular:
        break;
    }
    return QFont::Normal;
}
} // namespace

QFont Font::system(qreal pointSize, Weight weight)
{
    QFont font(QString::fromLatin1(kSystemFamily));
    font.setFamilies({ QString::fromLatin1(kSystemFamily), QStringLiteral("Noto Color Emoji") });
    font.setWeight(qtWeight(weight));
    font.setHintingPreference(QFont::PreferNoHinting);
    return withPointSize(font, pointSize);
}

QFont Font::named(const QString &asked, qreal pointSize)
{
    const QString family = drawnFaceFor(asked);
    if (family.isEmpty())
        return system(pointSize);
    QFont font(family);
    font.setFamilies({ family, QString::fromLatin1(kSystemFamily) });
    font.setHintingPreference(QFont::PreferNoHinting);
    return withPointSize(font, pointSize);
}

bool Font::isInstalled(const QString &family)
{
    return QFontDatabase::hasFamily(family);
}

qreal Font::pointSize(const QFont &font)
{
    return font.pointSizeF() / kQtPointsPerPoint;
}

QFont Font::withPointSize(const QFont &font, qreal pointSize)
{
    QFont sized = font;
    sized.setPointSizeF(std::max(0.5, pointSize) * kQtPointsPerPoint);
    return sized;
}

QPaintDevice *Font::layoutDevice()
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.setDotsPerMeterX(kLayoutDotsPerMeter);
        image.setDotsPerMeterY(kLayoutDotsPerMeter);
        return image;
    }();
    return &device;
}

} // namespace ui
