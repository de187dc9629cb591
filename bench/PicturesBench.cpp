// Picture files that ask a decoder for minutes or gigabytes from a few
// kilobytes to a few megabytes, each decoded as a downloaded picture is
// (ImageDecoder::decode, to fit the largest size shown), against a usual
// picture of its kind: a 1.2 MB progressive JPEG of 4096 x 3072 with 40,000
// scans against a progressive photo of that size; a 4 MB PNG of 4096 x 3072
// whose data inflates to 4 GB against a PNG of that size; a 74 KB icon whose
// directory says 256 x 256 holding a 5000 x 5000 PNG against an icon of a
// 256 x 256 PNG. Beside the many-scan bomb, an honest picture of many scans:
// a 1200 x 900 photo written one coefficient a scan (192 scans), shown whole
// (its width), against the progressive photo. The peak memory each
// grew the process by (peak_bytes) is set against one picture of the largest
// size shown. Usual PNGs of 1920 x 1080 and of 200 x 200 (a head) decoded
// within every bound against a plain decoding of the same bytes and its
// conversion to the drawing format.
#include "BenchRatio.h"
#include "HostilePictures.h"
#include "OneCoefficientScans.h"
#include "PictureDecodeBench.h"
#include "UsualPictures.h"

#include <QGuiApplication>
#include <QImage>

#include <utility>

namespace
{

constexpr QSize kPhoto(4096, 3072);
constexpr QSize kIconPicture(5000, 5000);
constexpr QSize kScreen(1200, 900);

// What a decoding that checks nothing costs: Qt's reader and the
// conversion every decoded picture goes through.
void BM_PlainPicture(benchmark::State &state, const QByteArray &bytes)
{
    for (auto _ : state) {
        QImage image = QImage::fromData(bytes);
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void registerAll()
{
    const auto add = [](const char *name, const QByteArray &bytes) {
        benchmark::RegisterBenchmark(name, bench::BM_Picture, bytes)->Unit(benchmark::kMillisecond);
    };
    add("BM_Picture/jpeg40000scans", lqtest::manyScanJpeg(kPhoto, 40'000));
    add("BM_Picture/jpegPhoto", lqtest::encoded(lqtest::photo(kPhoto), "JPEG", true));
    add("BM_Picture/jpeg192scans", lqtest::oneCoefficientScansJpeg(lqtest::photo(kScreen)));
    add("BM_Picture/pngInflating4GB", lqtest::zeroPng(kPhoto, 0, 4LL << 30));
    add("BM_Picture/pngPhoto", lqtest::encoded(lqtest::photo(kPhoto), "PNG"));
    add("BM_Picture/ico5000",
        lqtest::iconWithPng(
            lqtest::zeroPng(kIconPicture, 2, lqtest::pngRowBytes(kIconPicture, 3))));
    add("BM_Picture/ico256",
        lqtest::iconWithPng(lqtest::encoded(lqtest::photo({ 256, 256 }), "PNG")));
    for (const auto &[name, size] :
        { std::pair { "png1080", QSize(1920, 1080) }, std::pair { "png200", QSize(200, 200) } }) {
        const QByteArray bytes = lqtest::encoded(lqtest::photo(size), "PNG");
        add((std::string("BM_Picture/") + name).c_str(), bytes);
        benchmark::RegisterBenchmark(
            (std::string("BM_PlainPicture/") + name).c_str(), BM_PlainPicture, bytes)
            ->Unit(benchmark::kMillisecond);
    }
}

std::vector<bench::Ratio> ratios()
{
    std::vector<bench::Ratio> all;
    const struct {
        const char *label;
        const char *hostile;
        const char *usual;
        double timeTarget;
        double peakTarget;
    } pairs[] = {
        { "40,000-scan JPEG / progressive photo", "jpeg40000scans", "jpegPhoto", 1, 0.5 },
        { "192-scan 1200 x 900 JPEG, shown whole / progressive photo", "jpeg192scans", "jpegPhoto",
            1, 1 },
        { "PNG inflating to 4 GB / PNG photo", "pngInflating4GB", "pngPhoto", 1, 0.5 },
        { "icon of a 5000 x 5000 PNG / icon of 256 x 256", "ico5000", "ico256", 2, 0.1 },
    };
    for (const auto &p : pairs) {
        const std::string hostile = std::string("^BM_Picture/") + p.hostile + "$";
        all.push_back({ .label = p.label,
            .measured = hostile,
            .baseline = std::string("^BM_Picture/") + p.usual + "$",
            .target = bench::atMost(p.timeTarget),
            .cpuTime = true });
        all.push_back({ .label = std::string(p.hostile) + " peak memory / one screen-sized picture",
            .measured = hostile,
            .baselineSec = bench::PeakMemory::kScreenPictureBytes,
            .baselineLabel = "(2048 x 2048 x 4 bytes)",
            .target = bench::atMost(p.peakTarget),
            .bytesCounter = "peak_bytes" });
    }
    for (const char *name : { "png1080", "png200" })
        all.push_back({ .label = std::string("usual PNG ") + name
                + " decoded within the bounds / plain decoding and conversion",
            .measured = std::string("^BM_Picture/") + name + "$",
            .baseline = std::string("^BM_PlainPicture/") + name + "$",
            .target = bench::atMost(1.15),
            .cpuTime = true });
    return all;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    registerAll();
    return bench::runBenchmarks(argc, argv, ratios());
}
