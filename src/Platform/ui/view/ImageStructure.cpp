#include "ImageStructure.h"

#include "ImageBounds.h"

#include <QByteArrayView>

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

namespace ui
{

namespace
{

quint32 bigEndian32(const uchar *p)
{
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3];
}

int bigEndian16(const uchar *p)
{
    return p[0] << 8 | p[1];
}

int littleEndian16(const uchar *p)
{
    return p[0] | p[1] << 8;
}

quint32 littleEndian32(const uchar *p)
{
    return quint32(littleEndian16(p)) | quint32(littleEndian16(p + 2)) << 16;
}

const uchar *begin(QByteArrayView bytes)
{
    return reinterpret_cast<const uchar *>(bytes.data());
}

// --- JPEG

// Where the next marker starts at or after at, as the decoder finds it:
// the first 0xFF (after any fill of more) followed by neither a zero (a
// stuffed 0xFF in coded data) nor the end of the bytes. Bytes between are
// coded data or junk the decoder skips.
qsizetype nextMarker(QByteArrayView bytes, qsizetype at)
{
    const uchar *data = begin(bytes);
    while (at < bytes.size()) {
        const void *found = std::memchr(data + at, 0xFF, size_t(bytes.size() - at));
        if (!found)
            return bytes.size();
        at = static_cast<const uchar *>(found) - data;
        while (at + 1 < bytes.size() && data[at + 1] == 0xFF)
            ++at;
        if (at + 1 >= bytes.size())
            return bytes.size();
        if (data[at + 1] != 0x00)
            return at;
        at += 2;
    }
    return bytes.size();
}

bool hasNoLength(uchar marker)
{
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7); // restarts
}

bool isFrameStart(uchar marker)
{
    // SOF0-15 but the Huffman tables (C4), the reserved C8 and the
    // arithmetic conditioning (CC).
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// A frame's components with their sampling, from its header.
class JpegFrame
{
public:
    explicit JpegFrame(QByteArrayView header)
    {
        if (header.size() < 6)
            return;
        const uchar *data = begin(header);
        m_height = bigEndian16(data + 1);
        m_width = bigEndian16(data + 3);
        const int count = data[5];
        for (int i = 0; i < count && 6 + 3 * i + 2 < header.size(); ++i) {
            const uchar *c = data + 6 + 3 * i;
            const Component component { c[0], std::max(c[1] >> 4, 1), std::max(c[1] & 15, 1) };
            m_components.push_back(component);
            m_most.h = std::max(m_most.h, component.h);
            m_most.v = std::max(m_most.v, component.v);
        }
    }

    // The blocks one scan of these components walks: one component's own
    // blocks, or the units of several interleaved.
    qint64 scanBlocks(QByteArrayView scanHeader) const
    {
        if (scanHeader.isEmpty())
            return 0;
        const uchar *data = begin(scanHeader);
        const int count = std::min<qsizetype>(data[0], (scanHeader.size() - 1) / 2);
        qint64 unitBlocks = 0;
        const Component *only = nullptr;
        for (int i = 0; i < count; ++i)
            for (const Component &component : m_components)
                if (component.id == data[1 + 2 * i]) {
                    unitBlocks += component.h * component.v;
                    only = &component;
                }
        if (count == 1 && only)
            return blocks(ceilDiv(qint64(m_width) * only->h, m_most.h))
                * blocks(ceilDiv(qint64(m_height) * only->v, m_most.v));
        return ceilDiv(m_width, 8 * m_most.h) * ceilDiv(m_height, 8 * m_most.v) * unitBlocks;
    }

private:
    struct Component {
        int id = 0;
        int h = 1;
        int v = 1;
    };
    static qint64 ceilDiv(qint64 a, qint64 b) { return (a + b - 1) / b; }
    static qint64 blocks(qint64 samples) { return ceilDiv(samples, 8); }

    int m_width = 0;
    int m_height = 0;
    std::vector<Component> m_components;
    Component m_most;
};

// Adds up the blocks every scan walks, walking the markers as the decoder
// does.
bool jpegAdmitted(QByteArrayView bytes)
{
    const uchar *data = begin(bytes);
    std::optional<JpegFrame> frame;
    qint64 work = 0;
    for (qsizetype at = nextMarker(bytes, 2); at + 3 < bytes.size(); at = nextMarker(bytes, at)) {
        const uchar marker = data[at + 1];
        at += 2;
        if (marker == 0xD9)
            break; // the end of the picture
        if (hasNoLength(marker))
            continue;
        const int length = std::max(2, bigEndian16(data + at));
        const QByteArrayView segment
            = bytes.sliced(at + 2, std::clamp<qsizetype>(bytes.size() - at - 2, 0, length - 2));
        at += length;
        if (isFrameStart(marker) && !frame)
            frame.emplace(segment);
        if (marker == 0xDA) {
            work += ImageStructure::kJpegScanStartBlocks + (frame ? frame->scanBlocks(segment) : 0);
            if (work > ImageStructure::kMostJpegScanBlocks)
                return false;
        }
    }
    return true;
}

// --- PNG

// Inflates a zlib stream fed in pieces into nothing, counting what comes
// out; past the limit it stops.
class InflateCount
{
public:
    explicit InflateCount(qint64 limit)
        : m_limit(limit)
    {
        m_ready = inflateInit(&m_stream) == Z_OK;
    }
    ~InflateCount()
    {
        if (m_ready)
            inflateEnd(&m_stream);
    }
    InflateCount(const InflateCount &) = delete;
    InflateCount &operator=(const InflateCount &) = delete;

    // False once the stream has inflated past the limit. A stream that ends
    // or breaks takes nothing more (the decoder stops there too).
    bool feed(QByteArrayView piece)
    {
        if (!m_ready || m_ended)
            return !m_over;
        m_stream.next_in = const_cast<Bytef *>(begin(piece));
        m_stream.avail_in = uInt(piece.size());
        while (m_stream.avail_in > 0 && !m_ended) {
            m_stream.next_out = m_scratch.data();
            m_stream.avail_out = uInt(m_scratch.size());
            const int status = inflate(&m_stream, Z_NO_FLUSH);
            if (qint64(m_stream.total_out) > m_limit) {
                m_over = true;
                m_ended = true;
            } else if (status != Z_OK) {
                m_ended = true; // its end, broken data or a dictionary asked for
            }
        }
        return !m_over;
    }
    qint64 inflated() const { return qint64(m_stream.total_out); }

private:
    z_stream m_stream {};
    std::array<Bytef, 32 * 1024> m_scratch {};
    qint64 m_limit;
    bool m_ready = false;
    bool m_ended = false;
    bool m_over = false;
};

struct PngHeader {
    QSize size;
    // What the rows inflate to; empty when the header is not one a decoder takes.
    std::optional<qint64> dataBytes;
};

// Each row starts with its filter byte; an interlaced picture is seven
// smaller pictures, each of its own rows.
std::optional<qint64> pngDataBytes(
    qint64 width, qint64 height, int colorType, int depth, bool interlaced)
{
    static constexpr int kChannels[] = { 1, 0, 3, 1, 2, 0, 4 };
    if (colorType < 0 || colorType > 6 || kChannels[colorType] == 0 || depth <= 0 || depth > 16)
        return std::nullopt;
    const qint64 bitsPerPixel = kChannels[colorType] * depth;
    const auto rows = [bitsPerPixel](qint64 w, qint64 h) {
        return w <= 0 || h <= 0 ? 0 : h * (1 + (w * bitsPerPixel + 7) / 8);
    };
    if (!interlaced)
        return rows(width, height);
    static constexpr int kPasses[7][4] = { { 0, 0, 8, 8 }, { 4, 0, 8, 8 }, { 0, 4, 4, 8 },
        { 2, 0, 4, 4 }, { 0, 2, 2, 4 }, { 1, 0, 2, 2 }, { 0, 1, 1, 2 } };
    qint64 total = 0;
    for (const auto &[x, y, dx, dy] : kPasses)
        total += rows((width - x + dx - 1) / dx, (height - y + dy - 1) / dy);
    return total;
}

PngHeader pngHeader(QByteArrayView body)
{
    if (body.size() < 13)
        return {};
    const uchar *data = begin(body);
    const qint64 width = bigEndian32(data);
    const qint64 height = bigEndian32(data + 4);
    PngHeader header;
    if (width > 0 && height > 0 && width <= INT_MAX && height <= INT_MAX)
        header.size = QSize(int(width), int(height));
    // Past the budget the canvas is refused; what it would inflate to is not asked.
    if (!header.size.isEmpty() && width * height <= ImageBounds::kCanvasPixelBudget)
        header.dataBytes = pngDataBytes(width, height, data[9], data[8], data[12] != 0);
    return header;
}

// The compressed part of a text or profile chunk: after its keyword (and,
// for international text, its flag, method, language and translated
// keyword); empty when the chunk is not compressed.
QByteArrayView compressedMetadata(QByteArrayView type, QByteArrayView body)
{
    const qsizetype keywordEnd = body.indexOf('\0');
    if (keywordEnd < 0)
        return {};
    if (type == "zTXt" || type == "iCCP")
        return body.sliced(std::min(keywordEnd + 2, body.size()));
    if (type != "iTXt" || keywordEnd + 2 >= body.size() || body[keywordEnd + 1] == '\0')
        return {};
    qsizetype at = keywordEnd + 3; // flag, method
    for (int field = 0; field < 2 && at <= body.size(); ++field) { // language, translated
        const qsizetype end = body.sliced(at).indexOf('\0');
        if (end < 0)
            return {};
        at += end + 1;
    }
    return at <= body.size() ? body.sliced(at) : QByteArrayView();
}

struct PngStructure {
    bool admitted = true;
    QSize size;
};

PngStructure pngStructure(QByteArrayView bytes, bool inflateData = true)
{
    PngStructure result;
    const uchar *data = begin(bytes);
    std::optional<InflateCount> rows;
    qint64 metadataLeft = ImageStructure::kMostPngMetadataBytes;
    for (qsizetype at = 8; at + 12 <= bytes.size();) {
        const qint64 length = bigEndian32(data + at);
        const QByteArrayView type = bytes.sliced(at + 4, 4);
        const QByteArrayView body
            = bytes.sliced(at + 8, std::min<qint64>(length, bytes.size() - at - 8));
        if (type == "IHDR" && result.size.isEmpty()) {
            const PngHeader header = pngHeader(body);
            result.size = header.size;
            if (header.dataBytes && inflateData) {
                const qint64 needed = *header.dataBytes;
                rows.emplace(needed + needed / 16 + ImageStructure::kPngSlackBytes);
            }
        } else if (type == "IDAT") {
            if (rows && !rows->feed(body)) {
                result.admitted = false;
                return result;
            }
        } else if (type == "zTXt" || type == "iTXt" || type == "iCCP") {
            InflateCount text(metadataLeft);
            if (!text.feed(compressedMetadata(type, body))) {
                result.admitted = false;
                return result;
            }
            metadataLeft -= text.inflated();
        } else if (type == "IEND") {
            break;
        }
        at += 12 + length;
    }
    return result;
}

bool isPng(QByteArrayView bytes)
{
    return bytes.startsWith(QByteArrayView("\x89PNG\r\n\x1a\n", 8));
}

// --- Icons

// An icon (or cursor) directory tells each picture's size in a byte (0 for
// 256); a PNG inside says its own. Each PNG is held to the budget; the
// first, the one a reader decodes, gives the canvas.
ImageStructure icon(QByteArrayView bytes)
{
    ImageStructure result;
    const uchar *data = begin(bytes);
    const int count = littleEndian16(data + 4);
    for (int i = 0; i < count && 6 + 16 * (i + 1) <= bytes.size(); ++i) {
        const uchar *entry = data + 6 + 16 * i;
        const qint64 size = littleEndian32(entry + 8);
        const qint64 offset = littleEndian32(entry + 12);
        if (offset >= bytes.size())
            continue;
        const QByteArrayView picture
            = bytes.sliced(offset, std::min<qint64>(size, bytes.size() - offset));
        if (!isPng(picture))
            continue; // a bitmap: the reader holds it to 256 x 256 itself
        const PngStructure png = pngStructure(picture);
        if (!png.admitted || ImageBounds::decodeSize(png.size, {}).isEmpty()) {
            result.admitted = false;
            return result;
        }
        if (i == 0)
            result.canvas = png.size;
    }
    return result;
}

bool isIcon(QByteArrayView bytes)
{
    if (bytes.size() < 6)
        return false;
    const uchar *data = begin(bytes);
    const int type = littleEndian16(data + 2);
    return littleEndian16(data) == 0 && (type == 1 || type == 2) && littleEndian16(data + 4) > 0;
}

} // namespace

ImageStructure ImageStructure::of(const QByteArray &bytes, PngData pngData)
{
    const QByteArrayView view(bytes);
    if (view.startsWith("\xFF\xD8"))
        return { .admitted = jpegAdmitted(view) };
    if (isPng(view))
        return { .admitted = pngStructure(view, pngData == PngData::Inflated).admitted };
    if (view.size() >= 10 && view.startsWith("GIF8")) {
        const uchar *data = begin(view);
        return { .screen = QSize(littleEndian16(data + 6), littleEndian16(data + 8)) };
    }
    if (isIcon(view))
        return icon(view);
    return {};
}

} // namespace ui
