/*
 * Computes a CRC-32C checksum, with the processor's SSE 4.2 instruction where a run-time check
 * finds it and otherwise byte by byte through a table built at compile time. Both paths must give
 * the same result for the same input.
 */
#include "Crc32c.h"

#include <array>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <nmmintrin.h>
#define LQ_CRC32C_HARDWARE 1
#endif

namespace ui
{

namespace
{

constexpr quint32 kReflectedPolynomial = 0x82F63B78;

constexpr std::array<quint32, 256> makeTable()
{
    std::array<quint32, 256> table {};
    for (quint32 i = 0; i < 256; ++i) {
        quint32 crc = i;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (crc & 1 ? kReflectedPolynomial : 0);
        table[i] = crc;
    }
    return table;
}

constexpr std::array<quint32, 256> kTable = makeTable();

#ifdef LQ_CRC32C_HARDWARE
__attribute__((target("sse4.2"))) quint32 hardwareCrc(
    quint32 crc, const uchar *at, qsizetype length)
{
    quint64 wide = crc;
    for (; length >= 8; at += 8, length -= 8) {
        quint64 word;
        // The input may be unaligned, so each word is copied out; 19 bytes take two words here and
        // three single bytes below.
        std::memcpy(&word, at, sizeof word);
        wide = _mm_crc32_u64(wide, word);
    }
    crc = quint32(wide);
    for (; length > 0; ++at, --length)
        crc = _mm_crc32_u8(crc, *at);
    return crc;
}

bool hasHardwareCrc()
{
    static const bool has = __builtin_cpu_supports("sse4.2");
    return has;
}
#endif

} // namespace

quint32 crc32cPortable(quint32 crc, const void *bytes, qsizetype length)
{
    const auto *at = static_cast<const uchar *>(bytes);
    // Undoes the previous call's closing inversion, so data split over calls gives the same
    // checksum as one call; zero starts a new one.
    crc = ~crc;
    for (; length > 0; ++at, --length)
        crc = (crc >> 8) ^ kTable[(crc ^ *at) & 0xFF];
    return ~crc;
}

quint32 crc32c(quint32 crc, const void *bytes, qsizetype length)
{
#ifdef LQ_CRC32C_HARDWARE
    if (hasHardwareCrc())
        return ~hardwareCrc(~crc, static_cast<const uchar *>(bytes), length);
#endif
    return crc32cPortable(crc, bytes, length);
}

} // namespace ui
