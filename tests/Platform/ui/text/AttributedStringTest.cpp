/*
 * Checks that an attributed string keeps its text and its runs in step when pieces are appended or
 * replaced. A table pairs each edit with the text and runs it should leave, and one loop builds
 * every case and compares both. Runs are first turned into a short string, so a failure shows the
 * whole layout at once.
 */
#include "AttributedString.h"

#include <gtest/gtest.h>

#include <QColor>

#include <functional>
#include <string>

namespace
{

ui::TextAttributes inColour(const QColor &color)
{
    ui::TextAttributes attributes;
    attributes.foregroundColor = color;
    return attributes;
}

// Runs as "start+length:colour", an attachment's colour as "@".
std::string describedRuns(const ui::AttributedString &text)
{
    std::string out;
    for (const auto &run : text.runs()) {
        out += std::to_string(run.start) + "+" + std::to_string(run.length) + ":";
        // The attachment is tested first, so its colour is not printed. A run without a colour
        // prints as #000000, just like black.
        out += run.attributes.attachment
            ? std::string("@")
            : run.attributes.foregroundColor.value_or(QColor()).name().toStdString();
        // Each run is followed by a space, the last one too, which is why the expected strings end
        // in one.
        out += " ";
    }
    return out;
}

} // namespace

// What appending and replacing leave: alike runs side by side are one run,
// an attachment stays a run of its own, and the runs still cover the text.
TEST(AttributedStringTest, AppendAndReplaceKeepTheRunsMergedAndInPlace)
{
    const ui::AttributedString red(QStringLiteral("ab"), inColour(Qt::red));
    const ui::AttributedString blue(QStringLiteral("cde"), inColour(Qt::blue));
    const ui::AttributedString icon = ui::AttributedString::attachment({});
    const struct {
        const char *what;
        std::function<ui::AttributedString()> make;
        QString text;
        std::string runs;
    } cases[] = {
        { "append alike",
            [&] {
                auto t = red;
                t.append(red);
                return t;
            },
            "abab", "0+4:#ff0000 " },
        { "append other",
            [&] {
                auto t = red;
                t.append(blue);
                return t;
            },
            "abcde", "0+2:#ff0000 2+3:#0000ff " },
        { "append to empty",
            [&] {
                ui::AttributedString t;
                t.append(blue);
                return t;
            },
            "cde", "0+3:#0000ff " },
        { "append empty",
            [&] {
                auto t = red;
                t.append(ui::AttributedString());
                return t;
            },
            "ab", "0+2:#ff0000 " },
        { "append itself",
            [&] {
                auto t = red;
                t.append(blue);
                // The source is also the target, so the length to copy must be fixed before the
                // text grows. Blue meets red at position 5, so nothing merges there and four runs
                // remain.
                t.append(t);
                return t;
            },
            "abcdeabcde", "0+2:#ff0000 2+3:#0000ff 5+2:#ff0000 7+3:#0000ff " },
        { "attachments apart",
            [&] {
                auto t = icon;
                // Both attachments have equal attributes and stand side by side, but each is one
                // picture and must keep its own run.
                t.append(icon);
                t.append(red);
                return t;
            },
            QString(2, ui::AttributedString::kAttachmentCharacter) + "ab",
            "0+1:@ 1+1:@ 2+2:#ff0000 " },
        { "replace inside",
            [&] {
                auto t = blue;
                // Position 1 of "cde" is "d", which gives way to "ab". The blue run is split into
                // "c" at 0 and "e", which moves from 2 to 3.
                t.replace(1, 1, red);
                return t;
            },
            "cabe", "0+1:#0000ff 1+2:#ff0000 3+1:#0000ff " },
        { "remove between alike",
            [&] {
                auto t = red;
                t.append(blue);
                t.append(red);
                // Taking out "cde" brings the two red runs together, 0+2 and 2+2, and they must
                // become 0+4.
                t.replace(2, 3, ui::AttributedString());
                return t;
            },
            "abab", "0+4:#ff0000 " },
        { "replace at the end",
            [&] {
                auto t = red;
                // The range starts at the end of "ab" and asks for 5 characters that aren't there.
                // It is cut to what exists, so the call works as an append.
                t.replace(2, 5, blue);
                return t;
            },
            "abcde", "0+2:#ff0000 2+3:#0000ff " },
        { "replace by itself",
            [&] {
                auto t = red;
                // With length 0 this is an insertion: "a", then the old "ab", then "b".
                t.replace(1, 0, t);
                return t;
            },
            "aabb", "0+4:#ff0000 " },
    };
    for (const auto &c : cases) {
        const ui::AttributedString made = c.make();
        EXPECT_EQ(made.string(), c.text) << c.what;
        EXPECT_EQ(describedRuns(made), c.runs) << c.what;
    }
}
