/*
 * Gives labels and buttons their fonts, colours and places, and turns a reply's number into the
 * text to show. The functions keep no state and can be applied in any order. styleWideButton and
 * placeWideButton share the height constant, so the rounding fits the frame, and styleValue leaves
 * the text to its caller.
 */
#include "LQLiveEndStyle.h"

#include "Button.h"
#include "Check.h"
#include "Conversions.h"
#include "Font.h"
#include "Label.h"

#include <cmath>

namespace LQLiveEndStyle
{

void styleTitle(ui::Label &label, const QString &text)
{
    label.setText(text);
    label.setFont(ui::Font::system(24, ui::Font::Weight::Medium));
    label.setTextColor(Qt::white);
    label.setTextAlignment(Qt::AlignCenter);
}

void styleCaption(ui::Label &label, const QString &text)
{
    label.setText(text);
    label.setFont(ui::Font::system(13));
    label.setTextColor(QColor(255, 255, 255, 190));
    label.setTextAlignment(Qt::AlignCenter);
}

void styleValue(ui::Label &label)
{
    label.setFont(ui::Font::system(22, ui::Font::Weight::Medium));
    label.setTextColor(Qt::white);
    label.setTextAlignment(Qt::AlignCenter);
}

void styleWideButton(ui::Button &button, const QString &title)
{
    button.setTitle(title);
    button.setTitleColor(Qt::white);
    button.titleLabel()->setFont(ui::Font::system(16));
    button.setBackgroundColor(kAccent);
    // Half the height placeWideButton sets, 40 / 2 = 20 pt, makes the ends round.
    button.setCornerRadius(kWideButtonHeightPt / 2);
}

void placeWideButton(ui::Button &button, const QRectF &bounds, qreal top)
{
    // Centred across: bounds 375 wide put the left edge at 87.5.
    button.setFrame(QRectF(
        (bounds.width() - kWideButtonWidthPt) / 2, top, kWideButtonWidthPt, kWideButtonHeightPt));
}

QString numberText(const QVariant &value)
{
    if (Check::isNullWithObject(value))
        return {};
    // A JSON reply may send a count as 100000.0: it reads as a whole number,
    // not in the exponent form the shortest text of a double takes.
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        constexpr double kExactIntegers = 9007199254740992.0; // 2^53
        const double number = value.toDouble();
        // 100000.0 passes and prints as 100000; 2.5, or a value from 2^53 up, goes on to
        // stringWithObject.
        if (std::isfinite(number) && std::trunc(number) == number
            && std::abs(number) < kExactIntegers)
            return QString::number(qint64(number));
    }
    return Conversions::stringWithObject(value);
}

} // namespace LQLiveEndStyle
