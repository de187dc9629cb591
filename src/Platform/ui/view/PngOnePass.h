#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <functional>

namespace ui
{

// A PNG decoded in one pass over its data: libpng's progressive reader is
// handed the bytes piece by piece and inflates no more than the rows need,
// so the check of what the data inflates to costs no second inflation. The
// rows come in a format a plain decoder gives for the same file (RGB32 or
// ARGB32, the same pixels once in the drawing format). Data inflating past
// the rows is not inflated further and refuses the file, as the structure
// check does (ImageStructure), at the cost of one row.
class PngOnePass
{
public:
    // Image data not handed to the reader once the rows are done, past
    // which the file is refused: the stream's end and checksum may fall in
    // the next piece, data for nothing does not.
    static constexpr qint64 kMostDataPastRows = 1024;
    // What the reader is handed at once: what a stopped decoding may still
    // take, and how closely the data past the rows is told.
    static constexpr qsizetype kPieceBytes = 16 * 1024;

    // Whether bytes are a PNG this road decodes within shown: up to 8 bits
    // a sample (16 bits decode as the plain decoder does), its canvas fitting
    // within shown, and within the canvas budget.
    static bool takes(const QByteArray &bytes, const QSize &shown);
    // The picture; null when unreadable, refused, or once keepGoing says
    // no (asked before each piece).
    static QImage decode(const QByteArray &bytes, const std::function<bool()> &keepGoing);
};

} // namespace ui
