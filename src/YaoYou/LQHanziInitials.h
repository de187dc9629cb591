#pragma once

#include <QByteArray>

// The pinyin initial of one UTF-16 code unit, from the table of one byte per
// ideograph U+4E00..U+9FA6 (resources/data/HanziInitials.bin, made by
// tools/initials). Other code units stand for their low byte.
class LQHanziInitials
{
public:
    static constexpr char16_t kFirst = 0x4E00;
    static constexpr char16_t kLast = 0x9FA6;
    static constexpr int kTableSize = kLast - kFirst + 1;

    static signed char hanziInitialLetter(char16_t unit);
    // The whole table as loaded (empty when the file is missing or has the
    // wrong size); read once, shared by every thread.
    static const QByteArray &table();
};
