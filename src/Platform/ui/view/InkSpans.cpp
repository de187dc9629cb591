#include "InkSpans.h"

#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace ui
{

namespace
{

// Each channel of x times a / 255, rounded as the raster engine rounds.
quint32 byteMul(quint32 x, quint32 a)
{
    constexpr quint64 kChannels = 0x00ff00ff00ff00ffull;
    quint64 t = ((quint64(x) | (quint64(x) << 24)) & kChannels) * a;
    t = ((t + ((t >> 8) & kChannels) + 0x0080008000800080ull) >> 8) & kChannels;
    return quint32(t) | quint32(t >> 24);
}

// Source-over of premultiplied pixels at a constant alpha (255: none), each
// channel as the engine's blend computes it. With none, a clear source leaves
// the pixel and an opaque one replaces it, as the engine's tests for them do:
// the one expression gives both.
void blendPixels(quint32 *dst, const quint32 *src, int length, quint32 alpha)
{
    for (int i = 0; i < length; ++i) {
        const quint32 s = alpha == 255 ? src[i] : byteMul(src[i], alpha);
        dst[i] = s + byteMul(dst[i], 255 - (s >> 24));
    }
}

#if defined(__SSE2__)

// The same, four pixels at a time: channels widened to 16 bits, multiplied
// and rounded as byteMul does, narrowed back.
void blendRowSse2(quint32 *dst, const quint32 *src, int length, quint32 alpha)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(0x80);
    const __m128i full = _mm_set1_epi16(0xff);
    const __m128i constant = _mm_set1_epi16(short(alpha));
    const auto mul = [&](__m128i x, __m128i a) {
        __m128i t = _mm_mullo_epi16(x, a);
        t = _mm_add_epi16(t, _mm_srli_epi16(t, 8));
        return _mm_srli_epi16(_mm_add_epi16(t, half), 8);
    };
    const auto inverseAlphas = [&](__m128i x) {
        x = _mm_shufflehi_epi16(
            _mm_shufflelo_epi16(x, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        return _mm_sub_epi16(full, x);
    };
    int i = 0;
    for (; i + 4 <= length; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + i));
        // Clear pixels (the gaps between glyphs, a sprite's corners) leave
        // the target as it is: it is neither read nor written.
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(s, zero)) == 0xffff)
            continue;
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i *>(dst + i));
        __m128i low = _mm_unpacklo_epi8(s, zero);
        __m128i high = _mm_unpackhi_epi8(s, zero);
        if (alpha != 255) {
            low = mul(low, constant);
            high = mul(high, constant);
            s = _mm_packus_epi16(low, high);
        }
        const __m128i under = _mm_packus_epi16(mul(_mm_unpacklo_epi8(d, zero), inverseAlphas(low)),
            mul(_mm_unpackhi_epi8(d, zero), inverseAlphas(high)));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + i), _mm_add_epi32(s, under));
    }
    blendPixels(dst + i, src + i, length - i, alpha);
}

#define LQ_AVX2 __attribute__((target("avx2")))

// Each 8-bit channel of x times the 16-bit lanes of a (two channels to a
// pixel's lane pair), rounded as byteMul rounds: the pixels stay packed, the
// even channels (blue, red) and the odd ones (green, alpha) taking turns.
LQ_AVX2 inline __m256i scaledAvx2(__m256i channels, __m256i a)
{
    const __m256i t = _mm256_mullo_epi16(channels, a);
    return _mm256_add_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), _mm256_set1_epi16(0x80));
}

LQ_AVX2 inline __m256i byteMulAvx2(__m256i x, __m256i a)
{
    const __m256i evenMask = _mm256_set1_epi32(0x00ff00ff);
    const __m256i even = _mm256_srli_epi16(scaledAvx2(_mm256_and_si256(x, evenMask), a), 8);
    const __m256i odd = _mm256_andnot_si256(evenMask, scaledAvx2(_mm256_srli_epi16(x, 8), a));
    return _mm256_or_si256(even, odd);
}

// Each pixel's alpha into both of its 16-bit lanes.
LQ_AVX2 inline __m256i alphasAvx2(__m256i pixels)
{
    const __m256i lanes = _mm256_setr_epi8(3, -1, 3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15,
        -1, 3, -1, 3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1);
    return _mm256_shuffle_epi8(pixels, lanes);
}

// Eight pixels (s over d, s already at the blend's alpha) at a time where the
// processor has the wider registers.
LQ_AVX2 inline __m256i blendAvx2(__m256i s, __m256i d)
{
    return _mm256_add_epi32(
        s, byteMulAvx2(d, _mm256_xor_si256(alphasAvx2(s), _mm256_set1_epi16(0xff))));
}

// What a row's source pixels are scaled by before their blend: nothing, the
// blend's constant alpha, or the alphas of a coverage (a mask's edge) the
// row's pixels lie on. Eight pixels at i, or the lanes of them left at the end.
// kKeepsOpaque: whether an opaque source pixel stays opaque once scaled.
struct Unscaled {
    static constexpr bool kKeepsOpaque = true;
    LQ_AVX2 __m256i operator()(__m256i s, int) const { return s; }
    LQ_AVX2 __m256i last(__m256i s, int, __m256i) const { return s; }
};

struct ByConstant {
    static constexpr bool kKeepsOpaque = false;
    __m256i alpha;
    LQ_AVX2 __m256i operator()(__m256i s, int) const { return byteMulAvx2(s, alpha); }
    LQ_AVX2 __m256i last(__m256i s, int, __m256i) const { return byteMulAvx2(s, alpha); }
};

struct ByCoverage {
    static constexpr bool kKeepsOpaque = false;
    const quint32 *coverage;
    LQ_AVX2 __m256i operator()(__m256i s, int i) const
    {
        return byteMulAvx2(
            s, alphasAvx2(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(coverage + i))));
    }
    LQ_AVX2 __m256i last(__m256i s, int i, __m256i lanes) const
    {
        return byteMulAvx2(s,
            alphasAvx2(_mm256_maskload_epi32(reinterpret_cast<const int *>(coverage + i), lanes)));
    }
};

// The first count of eight 32-bit lanes, set.
LQ_AVX2 inline __m256i firstLanesAvx2(int count)
{
    return _mm256_cmpgt_epi32(_mm256_set1_epi32(count), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}

template <class Scale>
LQ_AVX2 void blendRowAvx2By(quint32 *dst, const quint32 *src, int length, Scale scale)
{
    int i = 0;
    for (; i + 8 <= length; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(src + i));
        if (_mm256_testz_si256(s, s))
            continue; // clear: as in blendRowSse2
        // Opaque pixels at full alpha replace the target, as the blend of
        // them would (a red bag's body is mostly that): stored, not blended.
        if (Scale::kKeepsOpaque && _mm256_testc_si256(s, _mm256_set1_epi32(int(0xff000000)))) {
            _mm256_storeu_si256(reinterpret_cast<__m256i *>(dst + i), s);
            continue;
        }
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(dst + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(dst + i), blendAvx2(scale(s, i), d));
    }
    if (i == length)
        return;
    // The last few pixels as eight, the lanes past the end neither read nor
    // written: a glyph's rows are short, and a narrower loop's tail is as
    // long as its body.
    const __m256i rest = firstLanesAvx2(length - i);
    const __m256i s = _mm256_maskload_epi32(reinterpret_cast<const int *>(src + i), rest);
    if (_mm256_testz_si256(s, s))
        return;
    const __m256i d = _mm256_maskload_epi32(reinterpret_cast<const int *>(dst + i), rest);
    _mm256_maskstore_epi32(
        reinterpret_cast<int *>(dst + i), rest, blendAvx2(scale.last(s, i, rest), d));
}

LQ_AVX2 void blendRowAvx2(quint32 *dst, const quint32 *src, int length, quint32 alpha)
{
    if (alpha == 255)
        blendRowAvx2By(dst, src, length, Unscaled {});
    else
        blendRowAvx2By(dst, src, length, ByConstant { _mm256_set1_epi16(short(alpha)) });
}

LQ_AVX2 void blendCutRowAvx2(quint32 *dst, const quint32 *src, const quint32 *coverage, int length)
{
    blendRowAvx2By(dst, src, length, ByCoverage { coverage });
}

// The fast loop where the processor has the wider registers, the portable
// one elsewhere; the processor is asked once per pair.
template <auto fast, auto portable> auto withAvx2()
{
    static const auto chosen = __builtin_cpu_supports("avx2") ? fast : portable;
    return chosen;
}

// Whether no pixel of a row sets a lane of flagged's answer, eight at a time.
// The lanes past the end load as clear pixels, which no test flags.
template <class Flagged>
LQ_AVX2 bool noneFlaggedAvx2(const quint32 *pixels, int length, Flagged flagged)
{
    __m256i any = _mm256_setzero_si256();
    int i = 0;
    for (; i + 8 <= length; i += 8)
        any = _mm256_or_si256(
            any, flagged(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(pixels + i))));
    if (i < length)
        any = _mm256_or_si256(any,
            flagged(_mm256_maskload_epi32(
                reinterpret_cast<const int *>(pixels + i), firstLanesAvx2(length - i))));
    return _mm256_testz_si256(any, any);
}

struct Inked {
    LQ_AVX2 __m256i operator()(__m256i pixels) const { return pixels; }
};

struct Opaque {
    LQ_AVX2 __m256i operator()(__m256i pixels) const
    {
        const __m256i allButAlpha = _mm256_set1_epi32(0x00ffffff);
        return _mm256_cmpeq_epi32(_mm256_or_si256(pixels, allButAlpha), _mm256_set1_epi32(-1));
    }
};

LQ_AVX2 bool clearRowAvx2(const quint32 *pixels, int length)
{
    return noneFlaggedAvx2(pixels, length, Inked {});
}

LQ_AVX2 bool translucentRowAvx2(const quint32 *pixels, int length)
{
    return noneFlaggedAvx2(pixels, length, Opaque {});
}

#endif

// Every pixel of a row is read: loops without an early exit run wide.
bool clearRow(const quint32 *pixels, int length)
{
    quint32 inked = 0;
    for (int x = 0; x < length; ++x)
        inked |= pixels[x];
    return inked == 0;
}

bool translucentRow(const quint32 *pixels, int length)
{
    quint32 opaque = 0;
    for (int x = 0; x < length; ++x)
        opaque |= quint32(pixels[x] >= 0xff000000u);
    return opaque == 0;
}

using RowTest = bool (*)(const quint32 *, int);

// A glyph's stamp is tested against the picture beneath before most of its
// blends: the rows' scans are a tenth of drawing a shadowed chat line.
RowTest clearRowTest()
{
#if defined(__SSE2__)
    return withAvx2<clearRowAvx2, clearRow>();
#else
    return clearRow;
#endif
}

RowTest translucentRowTest()
{
#if defined(__SSE2__)
    return withAvx2<translucentRowAvx2, translucentRow>();
#else
    return translucentRow;
#endif
}

constexpr int kRowsAhead = 4;
constexpr int kPixelsPerCacheLine = 16;

void prefetchPixels(const quint32 *pixels, int length)
{
    if (length <= 0)
        return;
    for (int x = 0; x < length; x += kPixelsPerCacheLine)
        __builtin_prefetch(pixels + x);
    __builtin_prefetch(pixels + length - 1);
}

// Source-over of premultiplied pixels each first cut by the alpha of a
// coverage's pixel, as a destination-in draw of the coverage computes it.
void blendCutPixels(quint32 *dst, const quint32 *src, const quint32 *coverage, int length)
{
    for (int i = 0; i < length; ++i) {
        const quint32 s = byteMul(src[i], coverage[i] >> 24);
        dst[i] = s + byteMul(dst[i], 255 - (s >> 24));
    }
}

using BlendCutRow = void (*)(quint32 *, const quint32 *, const quint32 *, int);

BlendCutRow blendCutRow()
{
#if defined(__SSE2__)
    return withAvx2<blendCutRowAvx2, blendCutPixels>();
#else
    return blendCutPixels;
#endif
}

using BlendRow = void (*)(quint32 *, const quint32 *, int, quint32);

BlendRow blendRow()
{
#if defined(__SSE2__)
    return withAvx2<blendRowAvx2, blendRowSse2>();
#else
    return blendPixels;
#endif
}

} // namespace

InkSpans::InkSpans(const QImage &picture)
    : InkSpans(picture, picture.rect())
{
}

InkSpans::InkSpans(const QImage &picture, const QRect &part)
    : m_area(part & picture.rect())
    , m_whole(m_area == picture.rect())
{
    if (picture.format() != QImage::Format_ARGB32_Premultiplied || m_area.isEmpty())
        return;
    m_rows.resize(size_t(m_area.height()));
    for (int y = 0; y < m_area.height(); ++y) {
        const quint32 *line = source(picture, y);
        const auto *end = line + m_area.width();
        const auto inked = [](quint32 p) { return p != 0; };
        const auto *first = std::find_if(line, end, inked);
        if (first == end)
            continue;
        const auto last = std::find_if(
            std::make_reverse_iterator(end), std::make_reverse_iterator(first), inked);
        m_rows[size_t(y)] = { int(first - line), int(last.base() - line) };
    }
}

qsizetype InkSpans::pixels() const
{
    qsizetype count = 0;
    for (const Run &run : m_rows)
        count += run.end - run.first;
    return count;
}

QRect InkSpans::bounds() const
{
    QRect ink;
    for (int y = 0; y < int(m_rows.size()); ++y) {
        const Run &run = m_rows[size_t(y)];
        if (run.first < run.end)
            ink |= QRect(run.first, y, run.end - run.first, 1);
    }
    return ink.translated(m_area.topLeft());
}

InkSpans::Rows InkSpans::rowsIn(const QRect &clip, QPoint position) const
{
    return { std::max(0, clip.top() - position.y()),
        std::min(int(m_rows.size()), clip.bottom() + 1 - position.y()) };
}

InkSpans::Columns InkSpans::cut(int y, const QRect &clip, QPoint position) const
{
    const Run &run = m_rows[size_t(y)];
    return { std::max(run.first, clip.left() - position.x()),
        std::min(run.end, clip.right() + 1 - position.x()) };
}

bool InkSpans::fits(const QImage &picture) const
{
    const bool same
        = m_whole ? qsizetype(m_rows.size()) == picture.height() : picture.rect().contains(m_area);
    return !m_rows.empty() && same && picture.format() == QImage::Format_ARGB32_Premultiplied;
}

const quint32 *InkSpans::source(const QImage &picture, int y) const
{
    return reinterpret_cast<const quint32 *>(picture.constScanLine(m_area.top() + y))
        + m_area.left();
}

namespace
{

// The raster image a painter draws on and the part of it it may draw in;
// null where the painter asks more than a plain source-over blend onto a
// 32-bit raster image (a clip of its own aside, which the caller answers for).
struct BlendTarget {
    QImage *image = nullptr;
    QRect clip;
};

// The image under the painter, within its system clip and the device clip
// when one is given; no image where the engine must do the blending itself.
BlendTarget blendTarget(QPainter &painter, const QRect *deviceClip)
{
    QPaintEngine *engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster
        || painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return {};
    QPaintDevice *device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return {};
    // An image being painted on is never shared (a copy of it is a deep one),
    // so writing to its bits writes where the painter draws.
    auto *target = static_cast<QImage *>(device);
    if (target->format() != QImage::Format_ARGB32_Premultiplied
        && target->format() != QImage::Format_RGB32)
        return {};
    QRect clip = target->rect();
    const QRegion system = engine->systemClip();
    if (!system.isEmpty()) {
        if (system.rectCount() != 1)
            return {};
        clip &= system.boundingRect();
    }
    if (deviceClip)
        clip &= *deviceClip;
    return { target, clip };
}

} // namespace

template <class RowTest>
bool InkSpans::everyRowIn(const QImage &picture, QPoint position, RowTest rowHolds) const
{
    if (m_rows.empty() || picture.format() != QImage::Format_ARGB32_Premultiplied)
        return false;
    const uchar *bits = picture.constBits();
    const qsizetype stride = picture.bytesPerLine();
    const QRect area = picture.rect();
    const Rows rows = rowsIn(area, position);
    for (int y = rows.top; y < rows.bottom; ++y) {
        const Columns columns = cut(y, area, position);
        if (columns.left < columns.right
            && !rowHolds(reinterpret_cast<const quint32 *>(bits + (position.y() + y) * stride)
                    + position.x() + columns.left,
                columns.right - columns.left))
            return false;
    }
    return true;
}

bool InkSpans::isClearIn(const QImage &picture, QPoint position) const
{
    return everyRowIn(picture, position, clearRowTest());
}

bool InkSpans::isTranslucentIn(const QImage &picture, QPoint position) const
{
    return everyRowIn(picture, position, translucentRowTest());
}

bool InkSpans::meets(QPoint position, const InkSpans &other, QPoint otherPosition) const
{
    const int top = std::max(position.y(), otherPosition.y());
    const int bottom
        = std::min(position.y() + int(m_rows.size()), otherPosition.y() + int(other.m_rows.size()));
    for (int y = top; y < bottom; ++y) {
        const Run &a = m_rows[size_t(y - position.y())];
        const Run &b = other.m_rows[size_t(y - otherPosition.y())];
        if (a.first < a.end && b.first < b.end
            && std::max(a.first + position.x(), b.first + otherPosition.x())
                < std::min(a.end + position.x(), b.end + otherPosition.x()))
            return true;
    }
    return false;
}

bool InkSpans::blend(QPainter &painter, QPoint devicePosition, const QImage &picture) const
{
    return !painter.hasClipping() && blendThrough(painter, devicePosition, picture, nullptr);
}

bool InkSpans::blendClipped(
    QPainter &painter, QPoint devicePosition, const QImage &picture, const QRect &deviceClip) const
{
    return blendThrough(painter, devicePosition, picture, &deviceClip);
}

bool InkSpans::blendThrough(
    QPainter &painter, QPoint devicePosition, const QImage &picture, const QRect *deviceClip) const
{
    if (!fits(picture))
        return false;
    const BlendTarget onto = blendTarget(painter, deviceClip);
    if (!onto.image)
        return false;
    // The engine's own steps from the painter's opacity to a blend's alpha.
    const int opacity = int(painter.opacity() * 256);
    if (opacity <= 0)
        return true;
    const quint32 alpha = opacity >= 256 ? 255 : quint32(opacity * 255) >> 8;
    blendRows(*onto.image, onto.clip, devicePosition, picture, alpha);
    return true;
}

bool InkSpans::blendInto(
    QImage &target, const QRect &clip, QPoint position, const QImage &picture) const
{
    if (!fits(picture)
        || (target.format() != QImage::Format_ARGB32_Premultiplied
            && target.format() != QImage::Format_RGB32))
        return false;
    blendRows(target, clip & target.rect(), position, picture, 255);
    return true;
}

bool InkSpans::copyInto(
    QImage &target, const QRect &clip, QPoint position, const QImage &picture) const
{
    if (!fits(picture) || target.format() != QImage::Format_ARGB32_Premultiplied)
        return false;
    const QRect inside = clip & target.rect();
    uchar *bits = target.bits();
    const qsizetype stride = target.bytesPerLine();
    const Rows rows = rowsIn(inside, position);
    for (int y = rows.top; y < rows.bottom; ++y) {
        const Columns columns = cut(y, inside, position);
        if (columns.left < columns.right)
            std::memcpy(reinterpret_cast<quint32 *>(bits + (position.y() + y) * stride)
                    + position.x() + columns.left,
                source(picture, y) + columns.left,
                size_t(columns.right - columns.left) * sizeof(quint32));
    }
    return true;
}

void InkSpans::blendRows(QImage &target, const QRect &clip, QPoint devicePosition,
    const QImage &picture, quint32 alpha) const
{
    uchar *bits = target.bits();
    const qsizetype stride = target.bytesPerLine();
    // Rows found by their stride: a call per row to the picture costs more
    // than a short run's blend.
    const auto *first = reinterpret_cast<const uchar *>(source(picture, 0));
    const qsizetype sourceStride = picture.bytesPerLine();
    const BlendRow blend = blendRow();
    const Rows rows = rowsIn(clip, devicePosition);
    const int top = rows.top;
    const int bottom = rows.bottom;
    // Row y's run within the clip, in both pictures; empty where none is left.
    struct Line {
        quint32 *dst = nullptr;
        const quint32 *src = nullptr;
        int length = 0;
    };
    const auto line = [&](int y) {
        const Columns columns = cut(y, clip, devicePosition);
        if (columns.left >= columns.right)
            return Line {};
        return Line { reinterpret_cast<quint32 *>(bits + (devicePosition.y() + y) * stride)
                + devicePosition.x() + columns.left,
            reinterpret_cast<const quint32 *>(first + y * sourceStride) + columns.left,
            columns.right - columns.left };
    };
    // A sprite's rows lie a frame's row apart, and its copy was last read a
    // frame ago: neither is in the cache, and the hardware cannot guess the
    // stride. The rows a few ahead are asked for while this one blends, so
    // that their waits overlap (a fifth off a frame of 200 likes hearts).
    const auto prefetch = [&](int y) {
        if (y >= bottom)
            return;
        const Line ahead = line(y);
        prefetchPixels(ahead.dst, ahead.length);
        prefetchPixels(ahead.src, ahead.length);
    };
    for (int y = top; y < std::min(bottom, top + kRowsAhead); ++y)
        prefetch(y);
    for (int y = top; y < bottom; ++y) {
        prefetch(y + kRowsAhead);
        const Line here = line(y);
        if (here.length > 0)
            blend(here.dst, here.src, here.length, alpha);
    }
}

bool blendCutByCoverage(QPainter &painter, QPoint devicePosition, const QImage &picture,
    const QImage &coverage, QPoint coverageAt, const QRect *deviceClip)
{
    const auto premultiplied = QImage::Format_ARGB32_Premultiplied;
    if (picture.format() != premultiplied || coverage.format() != premultiplied
        || painter.opacity() < 1 || !coverage.rect().contains(QRect(coverageAt, picture.size())))
        return false;
    const BlendTarget onto = blendTarget(painter, deviceClip);
    if (!onto.image)
        return false;
    const QRect area = onto.clip & QRect(devicePosition, picture.size());
    if (area.isEmpty())
        return true;
    uchar *bits = onto.image->bits();
    const qsizetype stride = onto.image->bytesPerLine();
    const QPoint from = area.topLeft() - devicePosition; // in picture
    const BlendCutRow blend = blendCutRow();
    for (int y = 0; y < area.height(); ++y)
        blend(reinterpret_cast<quint32 *>(bits + (area.top() + y) * stride) + area.left(),
            reinterpret_cast<const quint32 *>(picture.constScanLine(from.y() + y)) + from.x(),
            reinterpret_cast<const quint32 *>(coverage.constScanLine(coverageAt.y() + from.y() + y))
                + coverageAt.x() + from.x(),
            area.width());
    return true;
}

} // namespace ui
