#pragma once

#include <QtGlobal>

namespace ui
{

// CRC-32C (Castagnoli), the checksum the processor computes itself where it
// has SSE 4.2: a picture's megabytes are checked in a fraction of the time
// zlib's CRC-32 takes. Chained like zlib's: pass the previous result as crc.
quint32 crc32c(quint32 crc, const void *bytes, qsizetype length);

// The same without the processor's instruction, for testing the two agree.
quint32 crc32cPortable(quint32 crc, const void *bytes, qsizetype length);

} // namespace ui
