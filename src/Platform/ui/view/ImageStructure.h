#pragma once

#include <QByteArray>
#include <QSize>

namespace ui
{

// What picture bytes ask of a decoder, read from their structure before
// anything is decoded: a few kilobytes can ask for minutes of work or a
// canvas their reader's header does not tell. A progressive JPEG's decoder
// walks every block of the canvas once per scan (40,000 empty scans weigh
// a megabyte), a PNG's data can inflate a thousand times past what its rows
// need, and an icon's directory tells at most 256 x 256 while the PNG inside
// may be of any size. Reading the structure costs a pass over the bytes
// (and, for a PNG, inflating no more than its rows need).
class ImageStructure
{
public:
    // A progressive JPEG's work: the blocks each scan walks, summed over its
    // scans. Encoders write about ten scans; one coefficient a scan makes
    // 192 of a colour picture, each walking a third of its blocks or less.
    // This is a hundred scans over the largest canvas of one component.
    static constexpr qint64 kMostJpegScanBlocks = 100LL * (4096 / 8) * (3072 / 8);
    // What starting a scan costs the decoder beside its blocks, counted in
    // blocks: little (80,000 scans of 64 blocks decode in tens of
    // milliseconds), but a scan of no block the frame knows is not free.
    static constexpr qint64 kJpegScanStartBlocks = 16;
    // What a PNG's rows need, past which its data may still inflate (for
    // encoders that pad): a sixteenth and a little more.
    static constexpr qint64 kPngSlackBytes = 64 * 1024;
    // A PNG's compressed text and colour profile are inflated whole, each
    // chunk up to megabytes: all of them together get this much.
    static constexpr qint64 kMostPngMetadataBytes = 4 * 1024 * 1024;

    // Whether a PNG's image data is inflated here, or left to a decoding
    // that checks it as it inflates (PngOnePass).
    enum class PngData { Inflated, CheckedWhileDecoding };
    static ImageStructure of(const QByteArray &bytes, PngData pngData = PngData::Inflated);

    // False when the bytes ask for more work than their size is worth, or
    // hold a picture past the canvas budget their header does not tell.
    bool admitted = true;
    // The canvas the decoder fills where the structure tells it and the
    // reader does not: the PNG inside an icon. Empty otherwise.
    QSize canvas;
    // A GIF's logical screen, which its reader does not tell (it tells the
    // first frame's size): the decoder fills at least that.
    QSize screen;
};

} // namespace ui
