#pragma once

// Picture files made by a test that ask a decoder for far more work than
// their size says: a progressive JPEG of many scans (each scan walks every
// block of the canvas; a scan of empty blocks weighs about 25 bytes), a PNG
// whose data inflates far past what its rows need (zeros deflate about
// 1000 to 1), an icon whose directory tells 256 x 256 while the PNG inside
// is larger. All are made in milliseconds, whatever they inflate to.
#include <QByteArray>
#include <QSize>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <utility>

namespace lqtest
{

namespace hostile
{

inline void appendU16(QByteArray &out, int v)
{
    out.append(char((v >> 8) & 0xff)).append(char(v & 0xff));
}

inline void appendU32(QByteArray &out, quint32 v)
{
    char be[4];
    qToBigEndian(v, be);
    out.append(be, 4);
}

// Bits of entropy-coded JPEG data, most significant first, a 0xFF byte
// followed by a stuffed 0x00.
class JpegBits
{
public:
    void put(quint32 bits, int count)
    {
        for (int i = count - 1; i >= 0; --i) {
            m_byte = (m_byte << 1) | ((bits >> i) & 1);
            if (++m_filled == 8)
                flushByte();
        }
    }
    QByteArray take()
    {
        while (m_filled != 0)
            put(1, 1); // padded with ones
        return std::exchange(m_out, {});
    }

private:
    void flushByte()
    {
        m_out.append(char(m_byte));
        if (m_byte == 0xff)
            m_out.append('\0');
        m_byte = 0;
        m_filled = 0;
    }
    QByteArray m_out;
    quint32 m_byte = 0;
    int m_filled = 0;
};

} // namespace hostile

// A grey progressive JPEG of the given size made of nothing but scans of
// every AC coefficient, each saying "all blocks empty" in runs of 32767.
inline QByteArray manyScanJpeg(const QSize &size, int scans)
{
    using namespace hostile;
    QByteArray out("\xFF\xD8", 2);
    out.append("\xFF\xDB", 2); // one quantisation table of ones
    appendU16(out, 67);
    out.append('\0').append(QByteArray(64, '\1'));
    out.append("\xFF\xC2", 2); // progressive, 8 bits, one component
    appendU16(out, 11);
    out.append(char(8));
    appendU16(out, size.height());
    appendU16(out, size.width());
    out.append(char(1)).append(char(1)).append(char(0x11)).append('\0');
    // AC table 0 holds only the end-of-band runs: EOBk (runs of 2^k and up,
    // k extra bits) is coded in 15 - k bits, so a run of 32767 takes 15.
    out.append("\xFF\xC4", 2);
    appendU16(out, 2 + 17 + 15);
    out.append(char(0x10));
    out.append(QByteArray(15, '\1')).append('\0');
    for (int k = 14; k >= 0; --k)
        out.append(char(k << 4));

    const qint64 blocks = qint64((size.width() + 7) / 8) * ((size.height() + 7) / 8);
    JpegBits bits;
    for (qint64 left = blocks; left > 0;) {
        const int run = int(std::min<qint64>(left, 32767));
        const int k = std::bit_width(unsigned(run)) - 1;
        const int length = 15 - k;
        bits.put(((1u << (length - 1)) - 1) << 1, length);
        bits.put(unsigned(run - (1 << k)), k);
        left -= run;
    }
    const QByteArray scanData = bits.take();
    QByteArray scan("\xFF\xDA", 2);
    appendU16(scan, 8);
    scan.append(char(1)).append(char(1)).append('\0'); // component 1, tables 0/0
    scan.append(char(1)).append(char(63)).append('\0'); // Ss 1, Se 63, Ah/Al 0
    scan.append(scanData);
    out.reserve(out.size() + scan.size() * scans + 2);
    for (int i = 0; i < scans; ++i)
        out.append(scan);
    out.append("\xFF\xD9", 2);
    return out;
}

namespace hostile
{

inline void appendChunk(QByteArray &out, const char *type, const QByteArray &data)
{
    appendU32(out, quint32(data.size()));
    const qsizetype start = out.size();
    out.append(type, 4).append(data);
    const auto crc = ::crc32(
        0, reinterpret_cast<const Bytef *>(out.constData() + start), uInt(out.size() - start));
    appendU32(out, quint32(crc));
}

// A zlib stream of that many zero bytes: one deflated MiB repeated (each
// copy ends in a full flush, so none refers to the one before), then an
// empty last block and the checksum.
inline QByteArray zeroStream(qint64 zeros)
{
    constexpr qint64 kPiece = 1 << 20;
    const auto deflated = [](qint64 count, int flush) {
        QByteArray in(count, '\0');
        QByteArray piece(int(compressBound(uLong(count)) + 64), '\0');
        z_stream z {};
        deflateInit(&z, Z_BEST_COMPRESSION);
        z.next_in = reinterpret_cast<Bytef *>(in.data());
        z.avail_in = uInt(in.size());
        z.next_out = reinterpret_cast<Bytef *>(piece.data());
        z.avail_out = uInt(piece.size());
        deflate(&z, flush);
        piece.truncate(qsizetype(z.total_out));
        deflateEnd(&z);
        return piece;
    };
    const QByteArray whole = deflated(kPiece, Z_FULL_FLUSH);
    const QByteArray header = whole.left(2);
    const QByteArray piece = whole.mid(2);
    QByteArray out = header;
    out.reserve(qsizetype(piece.size() * (zeros / kPiece + 1) + 64));
    for (qint64 i = 0; i < zeros / kPiece; ++i)
        out.append(piece);
    if (zeros % kPiece)
        out.append(deflated(zeros % kPiece, Z_FULL_FLUSH).mid(2));
    out.append("\x03\x00", 2); // the last block: fixed codes, at once its end
    // Adler-32 of zeros: the byte sum stays 1, the sum of sums counts them.
    appendU32(out, quint32((zeros % 65521) << 16 | 1));
    return out;
}

} // namespace hostile

// A PNG of zero pixels, 8 bits a sample (color type 0 grey, 2 RGB, 6 RGBA)
// whose data inflates to inflated bytes: the rows need height x (1 + width x
// samples); past them is what a decoder inflates for nothing.
inline QByteArray zeroPng(const QSize &size, int colorType, qint64 inflated)
{
    using namespace hostile;
    QByteArray out("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    appendU32(header, quint32(size.width()));
    appendU32(header, quint32(size.height()));
    header.append(char(8)).append(char(colorType)).append('\0').append('\0').append('\0');
    appendChunk(out, "IHDR", header);
    const QByteArray stream = zeroStream(inflated);
    constexpr qsizetype kChunk = 1 << 16;
    for (qsizetype at = 0; at < stream.size(); at += kChunk)
        appendChunk(out, "IDAT", stream.mid(at, kChunk));
    appendChunk(out, "IEND", {});
    return out;
}

// The bytes a PNG's rows need, for zeroPng.
inline qint64 pngRowBytes(const QSize &size, int samples)
{
    return qint64(size.height()) * (1 + qint64(size.width()) * samples);
}

// An icon file holding one PNG, its directory saying 256 x 256.
inline QByteArray iconWithPng(const QByteArray &png)
{
    using namespace hostile;
    const auto u16
        = [](QByteArray &out, int v) { out.append(char(v & 0xff)).append(char((v >> 8) & 0xff)); };
    const auto u32 = [&u16](QByteArray &out, quint32 v) {
        u16(out, int(v & 0xffff));
        u16(out, int(v >> 16));
    };
    QByteArray out;
    u16(out, 0), u16(out, 1), u16(out, 1); // reserved, icon, one entry
    out.append('\0').append('\0').append('\0').append('\0'); // 256 x 256, no palette
    u16(out, 1), u16(out, 32); // planes, bits per pixel
    u32(out, quint32(png.size()));
    u32(out, 6 + 16);
    return out + png;
}

} // namespace lqtest
