#pragma once

// One picture decoded as a downloaded one is (to fit the largest size shown),
// with the memory the decoding grew the process by and the width it gave.
#include "ImageDecoder.h"
#include "PeakMemory.h"

#include <benchmark/benchmark.h>

#include <QByteArray>

namespace bench
{

inline void BM_Picture(benchmark::State &state, const QByteArray &bytes)
{
    PeakMemory peak;
    QSize decoded;
    for (auto _ : state)
        decoded = ui::ImageDecoder::decode(bytes).bitmap().size();
    state.counters["peak_bytes"] = peak.grownBytes();
    state.counters["width"] = decoded.width();
    state.counters["bytesIn"] = double(bytes.size());
}

} // namespace bench
