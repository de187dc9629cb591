// Frame cutting: frames cut out of a received stream in 4 KiB reads, bodies
// left undecoded, next to a plain copy of the same bytes, for ASCII and for
// Chinese bodies; decoding every body to JSON is measured apart.
#include "BenchRatio.h"
#include "LQSocketMessageParse.h"
#include "LQSocketMessageQueue.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kFrames = 1000;
constexpr int kReadBytes = 4096;
enum Body { Ascii, Chinese };

// About 300 bytes of body per frame, as a chat line with its sender's details.
QByteArray stream(Body kind)
{
    const QString content = kind == Ascii ? QString(240, QChar('x')) : QString(80, QChar(0x4F60)); // 80 x 3 bytes
    const QString body = QStringLiteral("{\"content\":\"%1\",\"msgid\":\"m-%2\",\"touid\":\"10001\"}");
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

template <bool decodeJson>
void cut(benchmark::State &state, Body kind)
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

void memcpySameBytes(benchmark::State &state, Body kind)
{
    const QByteArray bytes = stream(kind);
    QByteArray target(bytes.size(), Qt::Uninitialized);
    for (auto _ : state) {
        std::memcpy(target.data(), bytes.constData(), size_t(bytes.size()));
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

// One ratio per pair: the runner is given only that pair's benchmarks.
void ratio(int argc, char **argv, const std::string &filter, const std::string &measured,
           const std::string &baseline, const char *label)
{
    std::vector<std::string> args(argv, argv + argc);
    args.push_back("--benchmark_filter=" + filter);
    std::vector<char *> pointers;
    for (std::string &arg : args)
        pointers.push_back(arg.data());
    runBenchmarksWithRatio(int(pointers.size()), pointers.data(), measured, baseline, label);
}

} // namespace

int main(int argc, char **argv)
{
    for (const auto &[kind, name] : {std::pair{Ascii, "Ascii"}, std::pair{Chinese, "Chinese"}}) {
        const std::string suffix = std::string("/") + name;
        benchmark::RegisterBenchmark(("BM_CutFrames" + suffix).c_str(), cut<false>, kind);
        benchmark::RegisterBenchmark(("BM_MemcpySameBytes" + suffix).c_str(), memcpySameBytes, kind);
        benchmark::RegisterBenchmark(("BM_CutFramesAndDecodeJson" + suffix).c_str(), cut<true>, kind);
    }
    ratio(argc, argv, "(CutFrames|Memcpy[A-Za-z]*)/Ascii$", "BM_CutFrames/Ascii", "Memcpy",
          "frame cutting / memcpy of the same bytes (ASCII bodies, undecoded)");
    ratio(argc, argv, "(CutFrames|Memcpy[A-Za-z]*)/Chinese$", "BM_CutFrames/Chinese", "Memcpy",
          "frame cutting / memcpy of the same bytes (Chinese bodies, undecoded)");
    ratio(argc, argv, "(CutFramesAndDecodeJson|Memcpy[A-Za-z]*)/Ascii$", "DecodeJson", "Memcpy",
          "frame cutting and JSON decoding / memcpy of the same bytes (ASCII bodies)");
    return 0;
}
