/*
 * Turns bracket markup into styled text, and puts colours or fonts on index ranges of a text. The
 * three tag converters share the loop in expand(): each passes its pattern, its log message and a
 * styler, which receives the parts that readTag() cuts out of a match. The range functions rest on
 * readRange(), and the two that take lists also share the bounds checks of changeRanges(). No
 * state is kept between calls.
 */
#include "LQRichTextMarkup.h"

#include "Check.h"
#include "Conversions.h"
#include "Font.h"
#include "Image.h"
#include "LQColor.h"
#include "Log.h"

#include <QFontMetricsF>
#include <QRegularExpression>

namespace
{

// The content may run over line breaks and ends at the nearest closing tag. It needs at least one
// character, so "[font=20][/font]" on its own stays in the text as typed.
const QRegularExpression kFontTag(QStringLiteral("\\[font=+([0-9])+\\]+([\\s\\S]+?)\\[/font\\]"),
    QRegularExpression::CaseInsensitiveOption);
// Six or seven characters are accepted, so a six-digit colour passes with or without its "#".
const QRegularExpression kColorTag(
    QStringLiteral("\\[color=+([#0-9A-Fa-f]{6,7})+\\]+([\\s\\S]+?)\\[/color\\]"),
    QRegularExpression::CaseInsensitiveOption);
const QRegularExpression kImageTag(QStringLiteral("\\[image\\]+([\\s\\S]+?)\\[/image\\]"),
    QRegularExpression::CaseInsensitiveOption);

constexpr qreal kImageSide = 0.9;
constexpr qreal kImageDrop = 0.15;

// The decimal value a text starts with; 0 when it starts with no digit.
int leadingInt(const QString &text)
{
    // Digits are gathered from the left and the first other character ends them: "20px" gives 2,
    // then 2 * 10 + 0 = 20. "-5" gives -5 and "abc" gives 0.
    int value = 0;
    int i = 0;
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative || text.startsWith(QLatin1Char('+')))
        i = 1;
    for (; i < text.size() && text.at(i).isDigit(); ++i)
        value = value * 10 + text.at(i).digitValue();
    return negative ? -value : value;
}

struct Tag {
    QString parameter; // after the first "=" up to the first "]"
    QString content; // after the first "]" up to the first "[/"
};

// Splits a whole matched tag by position. In "[color=#FF6600]3[/color]" the "=" is at 6, the "]"
// at 14 and the "[/" at 16, so the parameter is the 7 characters from 7, "#FF6600", and the
// content the one character at 15, "3". An image tag has no "=" before its "]", so its parameter
// stays empty.
Tag readTag(const QString &matched)
{
    const int equals = matched.indexOf(QLatin1Char('='));
    const int close = matched.indexOf(QLatin1Char(']'));
    const int end = matched.indexOf(QLatin1String("[/"));
    Tag tag;
    if (equals >= 0 && close > equals)
        tag.parameter = matched.mid(equals + 1, close - equals - 1);
    if (close >= 0 && end > close)
        tag.content = matched.mid(close + 1, end - close - 1);
    return tag;
}

using Styler = std::function<ui::AttributedString(const Tag &)>;

// Replaces the leftmost tag by its styled content until none is left.
std::optional<ui::AttributedString> expand(const QString &text, const QRegularExpression &pattern,
    const char *failure, const Styler &style)
{
    if (Check::isNull(text)) {
        LQLog(QString::fromUtf8(failure));
        return std::nullopt;
    }
    ui::AttributedString styled(text);
    for (;;) {
        // The search runs on the current string each time, because a replacement shifts the
        // offsets of all later tags. Matches collected beforehand would point to the wrong places.
        const QRegularExpressionMatch match = pattern.match(styled.string());
        if (!match.hasMatch())
            return styled;
        styled.replace(int(match.capturedStart()), int(match.capturedLength()),
            style(readTag(match.captured())));
    }
}

struct Range {
    int location = 0;
    int length = 0;
};

// Reads "start-end" with both ends included: "3-5" gives location 3 and length 5 - 3 + 1 = 3. A
// mark that does not split into exactly two parts, such as "7" or "-1-2", gives nothing. "5-3"
// still gives a range, of length -1, so callers must check the length.
std::optional<Range> readRange(const QString &mark)
{
    const QStringList parts = mark.split(QLatin1Char('-'));
    if (parts.size() != 2)
        return std::nullopt;
    const int location = leadingInt(Conversions::stringWithObject(parts[0]));
    const int end = leadingInt(Conversions::stringWithObject(parts[1]));
    return Range { location, end - location + 1 };
}

template <class Apply>
void changeRanges(
    ui::AttributedString &text, const QStringList &ranges, qsizetype count, Apply &&apply)
{
    // Ranges and values are paired by index, so lists of different sizes change nothing at all.
    if (ranges.size() != count && !ranges.isEmpty())
        return;
    for (qsizetype i = 0; i < ranges.size(); ++i) {
        const auto range = readRange(ranges[i]);
        // A bad range is skipped alone and the others still apply, with i keeping each one tied to
        // its own value. In a text of 6 units "4-5" passes, as 4 + 2 = 6, while "4-6" reaches 7
        // and is skipped.
        if (!range || range->location < 0 || range->length <= 0
            || range->location + range->length > text.length())
            continue;
        apply(i, *range);
    }
}

} // namespace

std::optional<ui::AttributedString> LQRichTextMarkup::richFontTextWithSting(const QString &text)
{
    return expand(text, kFontTag, "--->转换富字体文本失败, string为空!", [](const Tag &tag) {
        ui::TextAttributes a;
        a.font = ui::Font::system(leadingInt(tag.parameter));
        return ui::AttributedString(tag.content, a);
    });
}

std::optional<ui::AttributedString> LQRichTextMarkup::richColorTextWithSting(const QString &text)
{
    return expand(text, kColorTag, "--->转换富颜色文本失败, string为空!", [](const Tag &tag) {
        ui::TextAttributes a;
        a.foregroundColor = LQColor::colorWithHex(tag.parameter);
        return ui::AttributedString(tag.content, a);
    });
}

std::optional<ui::AttributedString> LQRichTextMarkup::richImageTextWithSting(
    const QString &text, const QFont &font)
{
    const qreal lineHeight = QFontMetricsF(font, ui::Font::layoutDevice()).height();
    return expand(
        text, kImageTag, "--->转换富图片文本失败, string为空!", [lineHeight](const Tag &tag) {
            // With a line height of 20 the picture is 18 by 18 and its rectangle starts at y = -3.
            const qreal side = kImageSide * lineHeight;
            return ui::AttributedString::attachment(
                { ui::Image::named(tag.content), QRectF(0, -kImageDrop * lineHeight, side, side) });
        });
}

std::optional<ui::AttributedString> LQRichTextMarkup::attributedStringWithString(
    const QString &text, const QString &mark, const QString &hexColor)
{
    // Only a null text gives no result. An unreadable mark or a null colour still returns the
    // text, just uncoloured.
    if (Check::isNull(text))
        return std::nullopt;
    ui::AttributedString styled(text);
    const auto range = readRange(mark);
    // A range outside the text or ending before its start colours nothing.
    if (range && range->length > 0 && !Check::isNull(hexColor)) {
        ui::TextAttributes a;
        a.foregroundColor = LQColor::colorWithHex(hexColor);
        styled.addAttributes(a, range->location, range->length);
    }
    return styled;
}

std::optional<QList<int>> LQRichTextMarkup::locationOfString(
    const QString &text, const QString &keyword)
{
    if (Check::isNullWithString(text) || Check::isNullWithString(keyword)) {
        LQLog(QStringLiteral("--->获取子字符串所有位置失败, 字符串或子符串为空"));
        return std::nullopt;
    }
    QList<int> locations;
    // The keyword is used as a pattern, so "." matches nearly every character; callers wanting
    // literal text must escape it. An invalid pattern gives an empty list, not std::nullopt.
    // Matches do not overlap: "aa" in "aaaa" is found at 0 and 2.
    const QRegularExpression pattern(keyword);
    if (!pattern.isValid())
        return locations;
    auto matches = pattern.globalMatch(text);
    while (matches.hasNext())
        locations << int(matches.next().capturedStart());
    return locations;
}

void LQRichTextMarkup::changeTextColorWithRanges(
    ui::AttributedString &text, const QStringList &ranges, const QStringList &colors)
{
    changeRanges(text, ranges, colors.size(), [&](qsizetype i, const Range &r) {
        ui::TextAttributes a;
        a.foregroundColor = LQColor::colorWithHex(colors[i]);
        text.addAttributes(a, r.location, r.length);
    });
}

void LQRichTextMarkup::changeTextSizeWithRanges(
    ui::AttributedString &text, const QStringList &ranges, const QList<int> &sizes)
{
    changeRanges(text, ranges, sizes.size(), [&](qsizetype i, const Range &r) {
        ui::TextAttributes a;
        a.font = ui::Font::system(sizes[i]);
        text.addAttributes(a, r.location, r.length);
    });
}
