#include "LQSocketMessageParse.h"
#include "LQSocketMessageQueue.h"

#include "BenchRatio.h"

#include <cstring>

// Frames cut per second out of a received stream, next to a plain copy of the
// same bytes: how far the cutter is from the cost of touching the bytes once.
namespace {

QByteArray stream(int frames, int bodyBytes)
{
    const QString body = QStringLiteral("{\"content\":\"%1\",\"msgid\":\"m\"}")
                             .arg(QString(bodyBytes, QChar('x')));
    QByteArray bytes;
    for (int i = 0; i < frames; ++i)
        bytes += LQSocketMessageParse::encoderDataWithModel(LQSocketMessageModel(
            "L", "Q", 2, 1, 2005, i, qint32(body.toUtf8().size()), 10001, 0, 2001, 382, body));
    return bytes;
}

constexpr int kFrames = 1000;

void BM_CutFrames(benchmark::State &state)
{
    const QByteArray bytes = stream(kFrames, int(state.range(0)));
    // Delivered in 4 KiB reads, as a socket would.
    for (auto _ : state) {
        LQSocketMessageQueue queue;
        int cut = 0;
        for (qsizetype at = 0; at < bytes.size(); at += 4096) {
            queue.addAcceptMessageWithData(bytes.mid(at, 4096));
            while (queue.isHaveAcceptMessage())
                cut += queue.readAcceptMessage() ? 1 : 0;
        }
        benchmark::DoNotOptimize(cut);
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_CutFrames)->Arg(16)->Arg(256)->Arg(4096);

void BM_MemcpySameBytes(benchmark::State &state)
{
    const QByteArray bytes = stream(kFrames, int(state.range(0)));
    QByteArray target(bytes.size(), Qt::Uninitialized);
    for (auto _ : state) {
        std::memcpy(target.data(), bytes.constData(), size_t(bytes.size()));
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_MemcpySameBytes)->Arg(16)->Arg(256)->Arg(4096);

} // namespace

int main(int argc, char **argv)
{
    return bench::runBenchmarks(argc, argv,
                                {{.label = "frame cutting, ASCII bodies (256 B) / memcpy of the same bytes",
                                  .measured = "^BM_CutFrames/256$",
                                  .baseline = "^BM_MemcpySameBytes/256$",
                                  .target = bench::atLeast(0.2),
                                  .speed = true},
                                 {.label = "frame cutting, Chinese bodies (256 B) / memcpy of the same bytes",
                                  .measured = "^BM_CutFramesChinese/256$",
                                  .baseline = "^BM_MemcpyChineseBytes/256$",
                                  .target = bench::atLeast(0.1),
                                  .speed = true}});
}
