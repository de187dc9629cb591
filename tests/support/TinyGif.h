#pragma once

// GIF bytes made by a test: a logical screen of any size with frames that
// each paint one pixel, so a few kilobytes can ask a decoder for frames of
// any size and number (300 frames of 4000 x 4000 weigh 6.9 KB).
#include <QByteArray>
#include <QSize>

namespace lqtest
{

inline QByteArray tinyGif(const QSize &screen, int frames, int delayCs = 8)
{
    QByteArray out("GIF89a");
    const auto u16 = [&out](int v) { out.append(char(v & 0xff)).append(char((v >> 8) & 0xff)); };
    u16(screen.width());
    u16(screen.height());
    out.append(char(0x80)).append('\0').append('\0'); // a global table of two colours
    out.append("\x00\x00\x00\xff\xff\xff", 6);
    out.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19); // loop for ever
    for (int i = 0; i < frames; ++i) {
        out.append("\x21\xF9\x04\x04", 4); // kept in place, no transparency
        u16(delayCs);
        out.append('\0').append('\0');
        out.append(char(0x2C));
        u16(i % screen.width()), u16(0), u16(1), u16(1);
        out.append('\0');
        // Two-bit LZW: clear, white, end; then the empty block.
        out.append("\x02\x02\x4C\x01\x00", 5);
    }
    out.append(char(0x3B));
    return out;
}

} // namespace lqtest
