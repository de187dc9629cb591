#pragma once

#include "ImageBounds.h"

#include <QByteArray>
#include <QImageReader>
#include <QSize>

#include <memory>

namespace ui
{

class CutOffInput;

// One decoding of picture bytes from outside, within every bound: their
// structure is read first (ImageStructure: the work they ask for), then the
// canvas from the header (past the budget refused, larger than shown decoded
// smaller; a PNG's image data is checked as it is decoded, in one pass,
// where it can be: PngOnePass). A decoder cannot be interrupted, so it is
// given bytes that stop coming once the time budget has gone, or once the
// work it serves is abandoned: it stops at its next read, and what it made
// of part of the bytes is not the picture.
class ImageReading
{
public:
    // Whether the work this decoding serves has been abandoned (its queue
    // closed); asked at each read, on the decoding thread.
    using Abandoned = bool (*)();

    ImageReading(const QByteArray &bytes, const QSize &shown = ImageBounds::kLargestShown,
        Abandoned abandoned = nullptr, int budgetMs = ImageBounds::kDecodeTimeBudgetMs);
    ~ImageReading();
    ImageReading(const ImageReading &) = delete;
    ImageReading &operator=(const ImageReading &) = delete;

    // False when the bytes were refused before anything was decoded.
    bool isAdmitted() const { return m_admitted; }
    // Set up to decode at no more than the size shown. Its header and texts
    // are read through it; its pictures only when !readsInOnePass().
    QImageReader &reader() { return m_reader; }
    // A PNG whose data is checked while read() decodes it (PngOnePass):
    // the reader's own decoding would inflate what nothing checked.
    bool readsInOnePass() const { return m_onePass; }
    // The canvas the decoder fills: the reader's size, or what the
    // structure tells (a GIF's screen, the PNG inside an icon).
    QSize canvas() const { return m_canvas; }
    // The decoder was stopped by the budget or the abandonment: whatever it
    // has made is dropped.
    bool wasCutOff() const;
    // The picture, or a null one when refused, unreadable or cut off.
    QImage read();

private:
    std::unique_ptr<CutOffInput> m_input;
    QImageReader m_reader;
    QSize m_canvas;
    bool m_admitted = false;
    bool m_onePass = false;
};

} // namespace ui
