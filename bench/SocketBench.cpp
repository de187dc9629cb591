// Frame cutting: frames cut out of a received stream in 4 KiB reads, bodies
// left undecoded, next to a plain copy of the same bytes, for ASCII and for
// Chinese bodies; decoding every body to JSON is measured apart.
#include "BenchRatio.h"
#include "LQSocketMessageParse.h"
#include "LQSocketMessageQueue.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr int kFrames = 1000;
constexpr int kReadBytes = 4096;
enum Body { Ascii, Chinese };

// About 300 bytes of body per frame, as a chat line with its sender's details.
QByteArray stream(Body kind)
{
    const QString content
        = kind == Ascii ? QString(240, QChar('x')) : QString(80, QChar(0x4F60)); // 80 x 3 bytes
    const QString body
        = QStringLiteral("{\"content\":\"%1\",\"msgid\":\"m-%2\",\"touid\":\"10001\"}");
    QByteArray bytes;
    for (int i = 0; i < kFrames; ++i) {
        const QString json = body.arg(content).arg(i);
        bytes += LQSocketMessageParse::encoderDataWithModel(LQSocketMessageModel(
            "L", "Q", 2, 1, 2005, i, qint32(json.toUtf8().size()), 10002, 0, 2001, 382, json));
    }
    return bytes;
}

// The reads a socket hands over, made before timing.
std::vector<QByteArray> reads(const QByteArray &bytes)
{
    std::vector<QByteArray> chunks;
    for (qsizetype at = 0; at < bytes.size(); at += kReadBytes)
        chunks.push_back(bytes.mid(at, kReadBytes));
    return chunks;
}

template <bool decodeJson> void cut(benchmark::State &state, Body kind)
{
    const QByteArray bytes = stream(kind);
    const std::vector<QByteArray> chunks = reads(bytes);
    for (auto _ : state) {
        LQSocketMessageQueue queue;
        int cut = 0;
        for (const QByteArray &chunk : chunks) {
            queue.addAcceptMessageWithData(chunk);
            while (const LQSocketMessagePtr frame = queue.readAcceptMessage()) {
                if constexpr (decodeJson)
                    cut += frame->getJsonDict().size();
                else
                    ++cut;
            }
        }
        benchmark::DoNotOptimize(cut);
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

// The floor of cutting: only the record made per frame (header read, body
// held), the frames' places known beforehand, no queue.
void recordPerFrame(benchmark::State &state, Body kind)
{
    const QByteArray bytes = stream(kind);
    std::vector<std::pair<qsizetype, qsizetype>> places; // offset, length
    for (qsizetype at = 0; at < bytes.size();) {
        const qint64 length = LQSocketMessageParse::getFirstMessageLengthWithSocketData(
            QByteArrayView(bytes).sliced(at));
        places.emplace_back(at, length);
        at += length;
    }
    for (auto _ : state) {
        int made = 0;
        for (const auto &[offset, length] : places)
            made += LQSocketMessageParse::decoderModelWithSocketData(bytes, offset, length)
                != nullptr;
        benchmark::DoNotOptimize(made);
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

// Two buffers at a chosen placement in one page-aligned block. Where a copy's
// target sits 16-31 bytes past its source modulo 4 KiB, the core takes its
// loads for reloads of the stores just made (4 KiB aliasing) and the copy runs
// many times slower; buffers left where the allocator puts them measured that
// placement, not the copy. Half a page apart, no load meets a recent store.
class CopyBuffers
{
public:
    static constexpr size_t kPage = 4096;
    static constexpr size_t kTargetOffset = kPage / 2;

    // Room for size bytes on each side, the source filled with copies of bytes.
    CopyBuffers(const QByteArray &bytes, size_t size)
        : m_size(size)
        , m_stride((m_size + kPage - 1) / kPage * kPage + kPage)
        , m_block(static_cast<char *>(std::aligned_alloc(kPage, 2 * m_stride)))
    {
        for (size_t at = 0; at < m_size; at += size_t(bytes.size()))
            std::memcpy(
                source() + at, bytes.constData(), std::min(size_t(bytes.size()), m_size - at));
        std::memset(target(), 0, m_size);
    }
    ~CopyBuffers() { std::free(m_block); }
    CopyBuffers(const CopyBuffers &) = delete;
    CopyBuffers &operator=(const CopyBuffers &) = delete;

    char *source() { return m_block; }
    char *target() { return m_block + m_stride + kTargetOffset; }
    size_t size() const { return m_size; }

private:
    size_t m_size;
    size_t m_stride;
    char *m_block;
};

// The same bytes copied again and again: source and copy stay in the
// core's cache (the stream is about 330 KB), the fastest a copy gets.
void memcpyCacheResident(benchmark::State &state, Body kind)
{
    const QByteArray bytes = stream(kind);
    CopyBuffers buffers(bytes, size_t(bytes.size()));
    for (auto _ : state) {
        std::memcpy(buffers.target(), buffers.source(), buffers.size());
        benchmark::DoNotOptimize(buffers.target());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

// The same number of bytes copied from memory: each copy takes the next
// stretch of a source and a target far larger than the last-level cache, so
// neither side is cached when it is copied, as bytes that came in from the
// network a while ago are not. Made once (the stretches hold the stream's
// bytes; what they hold does not change a copy's speed).
void memcpyFromMemory(benchmark::State &state, Body kind)
{
    constexpr size_t kSpan = size_t(128) << 20;
    const QByteArray bytes = stream(kind);
    const size_t size = size_t(bytes.size());
    const size_t stretches = kSpan / size;
    static std::unique_ptr<CopyBuffers> buffers;
    if (!buffers || buffers->size() != stretches * size)
        buffers = std::make_unique<CopyBuffers>(bytes, stretches * size);
    size_t next = 0;
    for (auto _ : state) {
        const size_t at = next * size;
        std::memcpy(buffers->target() + at, buffers->source() + at, size);
        benchmark::DoNotOptimize(buffers->target() + at);
        benchmark::ClobberMemory();
        next = next + 1 == stretches ? 0 : next + 1;
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

} // namespace

int main(int argc, char **argv)
{
    for (const auto &[kind, name] :
        { std::pair { Ascii, "Ascii" }, std::pair { Chinese, "Chinese" } }) {
        const std::string suffix = std::string("/") + name;
        // Three repetitions: the ratios take the fastest of each, in CPU time.
        benchmark::RegisterBenchmark(("BM_CutFrames" + suffix).c_str(), cut<false>, kind)
            ->Repetitions(3);
        benchmark::RegisterBenchmark(
            ("BM_MemcpyCacheResident" + suffix).c_str(), memcpyCacheResident, kind)
            ->Repetitions(3);
        if (kind == Ascii)
            benchmark::RegisterBenchmark(
                ("BM_MemcpyFromMemory" + suffix).c_str(), memcpyFromMemory, kind)
                ->Repetitions(3);
        benchmark::RegisterBenchmark(("BM_RecordPerFrame" + suffix).c_str(), recordPerFrame, kind)
            ->Repetitions(3);
        benchmark::RegisterBenchmark(
            ("BM_CutFramesAndDecodeJson" + suffix).c_str(), cut<true>, kind);
    }
    // Which copy a ratio compares with is in its line: a cache-resident copy
    // is several times faster than one from memory.
    return bench::runBenchmarks(argc, argv,
        { { .label = "frame cutting, ASCII bodies (undecoded) / memcpy of the same bytes from "
                     "memory (past the last-level cache)",
              .measured = "^BM_CutFrames/Ascii/",
              .baseline = "^BM_MemcpyFromMemory/Ascii/",
              .target = bench::atLeast(0.2),
              .speed = true,
              .cpuTime = true },
            { .label = "frame cutting, ASCII bodies (undecoded) / memcpy of the same bytes, "
                       "cache-resident (for reference: the aim is against the copy from memory)",
                .measured = "^BM_CutFrames/Ascii/",
                .baseline = "^BM_MemcpyCacheResident/Ascii/",
                .speed = true,
                .cpuTime = true },
            { .label = "frame cutting, Chinese bodies (undecoded) / memcpy of the same bytes, "
                       "cache-resident",
                .measured = "^BM_CutFrames/Chinese/",
                .baseline = "^BM_MemcpyCacheResident/Chinese/",
                .target = bench::atLeast(0.1),
                .speed = true,
                .cpuTime = true },
            { .label = "a record per frame alone, ASCII bodies / memcpy of the same bytes, "
                       "cache-resident (the floor)",
                .measured = "^BM_RecordPerFrame/Ascii/",
                .baseline = "^BM_MemcpyCacheResident/Ascii/",
                .speed = true,
                .cpuTime = true },
            { .label = "frame cutting and JSON decoding, ASCII bodies / memcpy of the same bytes, "
                       "cache-resident",
                .measured = "^BM_CutFramesAndDecodeJson/Ascii$",
                .baseline = "^BM_MemcpyCacheResident/Ascii/",
                .speed = true } });
}
