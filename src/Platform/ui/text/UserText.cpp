/*
 * Filters a name code point by code point, then wraps it in an isolate if what is left holds
 * right-to-left characters. The order matters: cleaning removes isolates, so the pair added
 * afterwards is the only one in the result.
 */
#include "UserText.h"

#include <QStringView>

#include <algorithm>

namespace ui
{

namespace
{

constexpr char16_t kFirstStrongIsolate = 0x2068;
constexpr char16_t kPopDirectionalIsolate = 0x2069;

bool isDropped(char32_t c)
{
    switch (c) {
    case 0x061C: // arabic letter mark
    case 0x200E: // left-to-right mark
    case 0x200F: // right-to-left mark
        return true;
    default:
        break;
    }
    // Control characters include tab and newline. Joiners such as U+200D are not listed, so joined
    // emoji hold together.
    return (c >= 0x202A && c <= 0x202E) // embeddings, overrides, pop
        || (c >= 0x2066 && c <= 0x2069) // isolates
        || QChar::category(c) == QChar::Other_Control;
}

bool isMark(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
        || category == QChar::Mark_Enclosing;
}

} // namespace

QString UserText::cleaned(const QString &stored)
{
    QString out;
    out.reserve(stored.size());
    int marks = 0;
    // Whole code points, not UTF-16 units, so that characters beyond U+FFFF get their real
    // category.
    for (const uint codePoint : QStringView(stored).toUcs4()) {
        const auto c = char32_t(codePoint);
        if (isDropped(c))
            continue;
        // A dropped character skips this line and does not restart the count; a letter with five
        // marks keeps three even with a control character among them.
        marks = isMark(c) ? marks + 1 : 0;
        if (marks <= kMaxMarks)
            out += QStringView(QChar::fromUcs4(c));
    }
    return out;
}

QString UserText::name(const QString &stored)
{
    const QString text = cleaned(stored);
    const QList<uint> codePoints = QStringView(text).toUcs4();
    const bool rightToLeft = std::any_of(codePoints.begin(), codePoints.end(), [](uint c) {
        const QChar::Direction direction = QChar::direction(char32_t(c));
        return direction == QChar::DirR || direction == QChar::DirAL || direction == QChar::DirAN;
    });
    if (!rightToLeft)
        return text;
    return QChar(kFirstStrongIsolate) + text + QChar(kPopDirectionalIsolate);
}

} // namespace ui
