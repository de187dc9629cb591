/*
 * Checks how ui::UserText::name turns a stored name into the one shown, by a table of pairs.
 * Control and direction-override characters are dropped, long stacks of combining marks are cut,
 * and a name holding right-to-left characters is wrapped in an isolate.
 */
#include "UserText.h"

#include <gtest/gtest.h>

#include "TestSupport.h"

namespace
{

// Builds the expected wrapping: U+2068 opens a first-strong isolate and U+2069 closes it, which
// keeps the name's direction from reordering the text around it.
QString isolated(const QString &text)
{
    return QChar(0x2068) + text + QChar(0x2069);
}

TEST(UserText, NamesLoseControlsOverridesAndMarkStacksAndRightToLeftOnesAreIsolated)
{
    // One letter under forty combining accents; three are to remain, and the "oe" after them is
    // untouched.
    const QString zalgo = QStringLiteral("Z") + QString(40, QChar(0x0301)) + QStringLiteral("oe");
    // Dropped characters leave no space behind, so "tab\tline" is shown as "tabline". The joiner
    // U+200D stays, since joined emoji fall apart without it.
    const struct {
        QString stored;
        QString shown;
    } cases[] = {
        { QStringLiteral("小明"), QStringLiteral("小明") },
        { QString(), QString() },
        // An override that makes "admin" read "adminpng.exe" around it.
        { QString::fromUtf16(u"\u202Eexe.gnp\u202C admin"), QStringLiteral("exe.gnp admin") },
        { QString::fromUtf16(
              u"a\u202Ab\u202Bc\u202Dd\u2066e\u2067f\u2068g\u2069h\u200E\u200F\u061C"),
            QStringLiteral("abcdefgh") },
        { QStringLiteral("tab\tline\nnul") + QChar(0) + QStringLiteral("bell") + QChar(7)
                + QStringLiteral("del") + QChar(0x7F) + QStringLiteral("c1") + QChar(0x85),
            QStringLiteral("tablinenulbelldelc1") },
        { zalgo, QStringLiteral("Z") + QString(3, QChar(0x0301)) + QStringLiteral("oe") },
        // Marks as languages stack them, and joined emoji, stay whole.
        { QString::fromUtf16(u"Vie\u0302\u0323t"), QString::fromUtf16(u"Vie\u0302\u0323t") },
        { QString::fromUtf16(u"\U0001F468\u200D\U0001F469\u200D\U0001F467 1\uFE0F\u20E3"),
            QString::fromUtf16(u"\U0001F468\u200D\U0001F469\u200D\U0001F467 1\uFE0F\u20E3") },
        // Right-to-left letters and digits: isolated, a stray isolate inside dropped.
        { QString::fromUtf16(u"\u0639\u0644\u064A 12"),
            isolated(QString::fromUtf16(u"\u0639\u0644\u064A 12")) },
        { QString::fromUtf16(u"\u05D3\u05E0\u05D9\u2069x"),
            isolated(QString::fromUtf16(u"\u05D3\u05E0\u05D9x")) },
        { QString::fromUtf16(u"\u0661\u0662"), isolated(QString::fromUtf16(u"\u0661\u0662")) },
    };
    for (const auto &c : cases)
        EXPECT_EQ(ui::UserText::name(c.stored), c.shown) << c.stored.toStdString();
}

} // namespace
