// Figures for the reply path: decoding a typical room-list reply in each of
// the service's encodings against Qt's own JSON reading of the same bytes,
// and the own-alphabet codec alone.
#include "BenchRatio.h"
#include "LQHttpHelper.h"
#include "ObfuseTableBase64.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace
{

// Times the decoding of one room-list reply, sent plain, as a quoted JSON string and in the own
// alphabet, beside Qt's reading of the plain bytes and the encoder alone. Each case builds its
// body from the same 40 rooms before its loop, so the building is not timed. The main function
// then sets the plain case against Qt's as a ratio.
QByteArray roomListReply()
{
    QJsonArray rooms;
    for (int i = 0; i < 40; ++i)
        rooms.append(QJsonObject { { "roomid", QString::number(10000 + i) },
            { "nickname", QStringLiteral("主播%1").arg(i) },
            { "face", QStringLiteral("face/%1.jpg").arg(i) }, { "haveMC", "1" },
            { "online", i * 37 } });
    return QJsonDocument(QJsonObject { { "code", 1 }, { "msg", "" }, { "rooms", rooms } })
        .toJson(QJsonDocument::Compact);
}

void BM_DecodePlainReply(benchmark::State &state)
{
    const QByteArray body = roomListReply();
    for (auto _ : state)
        benchmark::DoNotOptimize(LQHttpHelper::parseDictionaryWithResponseObject(body));
    state.SetBytesProcessed(state.iterations() * body.size());
}
BENCHMARK(BM_DecodePlainReply);

// The raw thing: the same reply read into the same values by Qt alone.
void BM_QJsonDocumentReply(benchmark::State &state)
{
    const QByteArray body = roomListReply();
    for (auto _ : state)
        benchmark::DoNotOptimize(QJsonDocument::fromJson(body).object().toVariantMap());
    state.SetBytesProcessed(state.iterations() * body.size());
}
BENCHMARK(BM_QJsonDocumentReply);

void BM_DecodeQuotedReply(benchmark::State &state)
{
    // Turns the reply into one JSON string literal: {"code":1} becomes "{\"code\":1}". Escaping
    // the quotes is enough, since the reply holds no backslash of its own.
    const QByteArray body = '"' + roomListReply().replace("\"", "\\\"") + '"';
    for (auto _ : state)
        benchmark::DoNotOptimize(LQHttpHelper::parseDictionaryWithResponseObject(body));
    state.SetBytesProcessed(state.iterations() * body.size());
}
BENCHMARK(BM_DecodeQuotedReply);

void BM_DecodeOwnBase64Reply(benchmark::State &state)
{
    const QByteArray body
        = ObfuseTableBase64::inst().encode(QString::fromUtf8(roomListReply())).toUtf8();
    for (auto _ : state)
        benchmark::DoNotOptimize(LQHttpHelper::parseDictionaryWithResponseObject(body));
    // The size is that of the encoded text, which is what the decoder is given, so the rate is per
    // encoded byte and not per byte of the JSON inside.
    state.SetBytesProcessed(state.iterations() * body.size());
}
BENCHMARK(BM_DecodeOwnBase64Reply);

void BM_OwnBase64Encode(benchmark::State &state)
{
    const QString text = QString::fromUtf8(roomListReply());
    for (auto _ : state)
        benchmark::DoNotOptimize(ObfuseTableBase64::inst().encode(text));
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_OwnBase64Encode);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Only the plain reply has a bound: if Qt takes 100 µs of CPU time, 120 µs still meets it. The
    // other decoding cases and the encoder have no ratio here.
    return bench::runBenchmarks(argc, argv,
        { { .label = "reply decoding (40-room list) / QJsonDocument::fromJson().toVariantMap()",
            .measured = "BM_DecodePlainReply",
            .baseline = "BM_QJsonDocumentReply",
            .target = bench::atMost(1.2),
            .cpuTime = true } });
}
