#include "Crc32c.h"

#include <gtest/gtest.h>

#include <QByteArray>

// The standard check value, and the processor's instruction agreeing with
// the table for every length and alignment about its 8-byte steps, and
// when one run is checked in two pieces.
TEST(Crc32c, AgreesWithTheStandardAndItselfAtEveryLengthAndAlignment)
{
    EXPECT_EQ(ui::crc32c(0, "123456789", 9), 0xE3069283u);
    EXPECT_EQ(ui::crc32cPortable(0, "123456789", 9), 0xE3069283u);
    EXPECT_EQ(ui::crc32c(0, "", 0), 0u);

    QByteArray bytes(96, Qt::Uninitialized);
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 37 + 11);
    for (int offset = 0; offset < 8; ++offset) {
        for (int length = 0; offset + length <= bytes.size(); ++length) {
            const char *at = bytes.constData() + offset;
            const quint32 whole = ui::crc32cPortable(0, at, length);
            ASSERT_EQ(ui::crc32c(0, at, length), whole) << offset << " " << length;
            const int half = length / 2;
            ASSERT_EQ(ui::crc32c(ui::crc32c(0, at, half), at + half, length - half), whole)
                << offset << " " << length;
        }
    }
}
