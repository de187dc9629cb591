#include "LQLiveEndStyle.h"

#include "Button.h"
#include "Check.h"
#include "Conversions.h"
#include "Font.h"
#include "Label.h"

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
    button.setCornerRadius(kWideButtonHeightPt / 2);
}

void placeWideButton(ui::Button &button, const QRectF &bounds, qreal top)
{
    button.setFrame(QRectF(
        (bounds.width() - kWideButtonWidthPt) / 2, top, kWideButtonWidthPt, kWideButtonHeightPt));
}

QString numberText(const QVariant &value)
{
    return Check::isNullWithObject(value) ? QString() : Conversions::stringWithObject(value);
}

} // namespace LQLiveEndStyle
