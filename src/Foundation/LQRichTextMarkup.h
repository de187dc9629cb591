#pragma once

#include "AttributedString.h"

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Styled texts from plain ones: a small bracket markup ("[color=#FF6600]3[/color]/6",
// "[font=20]big[/font]", "[image]name[/image]"), coloured ranges given as
// "start-end" texts (both ends included, UTF-16 units), and the locations of
// a pattern. Absent results are std::nullopt.
class LQRichTextMarkup
{
public:
    static std::optional<ui::AttributedString> richFontTextWithSting(const QString &text);
    static std::optional<ui::AttributedString> richFontText(const QString &text)
    {
        return richFontTextWithSting(text);
    }
    static std::optional<ui::AttributedString> richColorTextWithSting(const QString &text);
    static std::optional<ui::AttributedString> richColorText(const QString &text)
    {
        return richColorTextWithSting(text);
    }
    // Pictures are square, 0.9 of the font's line height, lowered by 0.15 of it.
    static std::optional<ui::AttributedString> richImageTextWithSting(
        const QString &text, const QFont &font);
    static std::optional<ui::AttributedString> richImageTextWithFont(
        const QString &text, const QFont &font)
    {
        return richImageTextWithSting(text, font);
    }

    static std::optional<ui::AttributedString> attributedStringWithString(
        const QString &text, const QString &mark, const QString &hexColor);
    // The start of every match of a regular expression, in order.
    static std::optional<QList<int>> locationOfString(const QString &text, const QString &keyword);

    static void changeTextColorWithRanges(
        ui::AttributedString &text, const QStringList &ranges, const QStringList &colors);
    static void changeTextSizeWithRanges(
        ui::AttributedString &text, const QStringList &ranges, const QList<int> &sizes);
};
