/*
 * Times three basic operations: filling a model from a reply map, turning a model into JSON, and
 * posting a notification to observers. The two model benchmarks share one record type and one
 * generated reply, built before timing starts. The BENCHMARK macros register the functions before
 * main runs, and main passes no ratios to compare.
 */
#include "Conversions.h"
#include "LQBaseModel.h"
#include "LQNotificationCenter.h"
#include "LQNotificationObserver.h"

#include "BenchRatio.h"

namespace
{

// A record about as wide as the user details.
class WideModel : public LQBaseModel
{
    LQ_FIELDS(uid, nickname, face, sex, age, constellation, level, lev, coins, diamonds, bonds,
        money, roomid, sign, city, fans, follows, vip, badge, status)
};

QVariantMap wideReply()
{
    QVariantMap reply;
    int i = 0;
    // Values alternate between text and number. The increment takes effect before the branch is
    // evaluated, so the first names get "text 1", 2, "text 3", 4. Keys are upper-cased and so
    // differ in case from the fields.
    for (const QString &name : LQBaseModel::allPropertyNames<WideModel>())
        reply.insert(
            name.toUpper(), i++ % 2 ? QVariant(i) : QVariant(QStringLiteral("text %1").arg(i)));
    reply.insert(QStringLiteral("unknown"), QStringLiteral("x"));
    return reply;
}

} // namespace

// Every reply and socket body becomes a record this way.
static void BM_FillModel(benchmark::State &state)
{
    const QVariantMap reply = wideReply();
    for (auto _ : state)
        benchmark::DoNotOptimize(LQBaseModel::initWithJsonDict<WideModel>(reply));
}
BENCHMARK(BM_FillModel);

static void BM_ModelToJson(benchmark::State &state)
{
    const auto model = LQBaseModel::initWithJsonDict<WideModel>(wideReply());
    for (auto _ : state)
        benchmark::DoNotOptimize(model->getJsonString());
}
BENCHMARK(BM_ModelToJson);

// A frame notification fanned out to a room's worth of observers.
static void BM_PostToObservers(benchmark::State &state)
{
    std::vector<std::unique_ptr<LQNotificationObserver>> observers;
    int calls = 0;
    for (int i = 0; i < state.range(0); ++i) {
        observers.push_back(std::make_unique<LQNotificationObserver>());
        // Names cycle through 2000 to 2009, so the posted 2005 matches one observer of 10, or 20
        // of 200.
        observers.back()->observe(
            QStringLiteral("%1").arg(2000 + i % 10), [&calls](const LQNotification &) { ++calls; });
    }
    const QString name = QStringLiteral("2005");
    for (auto _ : state)
        LQNotificationCenter::sendNotificationWithName(name);
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_PostToObservers)->Arg(10)->Arg(200);

int main(int argc, char **argv)
{
    return bench::runBenchmarks(argc, argv);
}
