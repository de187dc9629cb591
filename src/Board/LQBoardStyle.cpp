/*
 * Turns a level entry or a family's place change into what the boards draw, and makes their shared
 * fonts and labels.
 */
#include "LQBoardStyle.h"

#include "Font.h"
#include "Image.h"
#include "LQColor.h"
#include "LQLevelDataModel.h"
#include "Label.h"
#include "MappedPixels.h"

#include <cstdlib>

QFont LQBoardStyle::georgia(qreal size)
{
    return ui::Font::named(QStringLiteral("Georgia"), size);
}

std::shared_ptr<ui::Label> LQBoardStyle::label(const QFont &font, const QColor &color)
{
    auto label = std::make_shared<ui::Label>();
    label->setFont(font);
    label->setTextColor(color);
    return label;
}

QColor LQBoardStyle::levelColor(const std::shared_ptr<LQLevelDataModel> &entry)
{
    if (!entry)
        return {};
    // Matched in either case, so "FFFFFF" and "ffffff" both give black; other strings go to
    // colorWithHex as they are.
    if (entry->color.compare(QLatin1String("ffffff"), Qt::CaseInsensitive) == 0)
        return QColor(Qt::black);
    return LQColor::colorWithHex(entry->color);
}

const ui::Image &LQBoardStyle::clearPlaceholder()
{
    // Built on the first call and shared after that, so the returned reference stays valid until
    // the program exits.
    static const ui::Image clear = [] {
        QImage pixel = ui::blankImage(QSize(1, 1));
        return ui::Image(pixel);
    }();
    return clear;
}

QString LQBoardStyle::familyArrow(int comrank)
{
    if (comrank > 0)
        return QStringLiteral("VevOzev_board_family_up");
    return comrank == 0 ? QStringLiteral("VevOzev_board_family_noChange")
                        : QStringLiteral("VevOzev_board_family_down");
}

QString LQBoardStyle::familyChangeTitle(int comrank)
{
    // The arrow carries the sign, so -3 and 3 both show "3".
    return comrank == 0 ? QString() : QString::number(std::abs(comrank));
}
