// Drawing a screen of 200 labels and images per frame, as a busy list or
// chat screen does.

#include "BenchRatio.h"
#include "Font.h"
#include "ImageView.h"
#include "Label.h"
#include "Screen.h"
#include "Snapshot.h"
#include "Window.h"

#include <QGuiApplication>
#include <QPainter>

namespace
{

// Measures rendering a window of picture and text pairs into a 2x image, once with unchanged
// content and once with every label's text replaced before each frame. The pairs stand in columns
// of 33, 20 points apart: i = 34 gives row 1 of column 1, so x is 125 and y is 20. Each benchmark
// builds its window before the timed loop, so only the work per frame counts.
std::shared_ptr<ui::Window> busyScreen()
{
    auto window = std::make_shared<ui::Window>();
    window->setBackgroundColor(Qt::white);
    QImage bitmap(40, 40, QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(QColor("#FF6600"));
    const ui::Image avatar(bitmap, 2);
    for (int i = 0; i < 100; ++i) {
        const qreal y = (i % 33) * 20;
        const qreal x = (i / 33) * 125;
        auto image = std::make_shared<ui::ImageView>(QRectF(x, y, 18, 18));
        image->setImage(avatar);
        // Half the 18-point side, which makes the picture a circle once it is clipped.
        image->setCornerRadius(9);
        image->setClipsToBounds(true);
        window->addSubview(image);
        auto label = std::make_shared<ui::Label>(QRectF(x + 20, y, 100, 18));
        label->setFont(ui::Font::system(12));
        label->setText(QStringLiteral("用户%1: hello there").arg(i));
        window->addSubview(label);
    }
    return window;
}

void BM_DrawScreen(benchmark::State &state)
{
    auto window = busyScreen();
    QImage target(750, 1334, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&target);
        painter.scale(2, 2);
        // Nothing on this screen changes between frames, so the redraw has to be asked for.
        window->setNeedsRedraw();
        window->render(painter);
    }
}
BENCHMARK(BM_DrawScreen)->Unit(benchmark::kMillisecond);

// Text changes every frame: layout plus drawing.
void BM_DrawScreenWithNewText(benchmark::State &state)
{
    auto window = busyScreen();
    QImage target(750, 1334, QImage::Format_ARGB32_Premultiplied);
    int frame = 0;
    for (auto _ : state) {
        // Counting up gives the labels a text that differs from the last frame's.
        ++frame;
        for (const auto &view : window->subviews()) {
            if (auto *label = dynamic_cast<ui::Label *>(view.get()))
                label->setText(QStringLiteral("帧 %1 的文字").arg(frame));
        }
        QPainter painter(&target);
        painter.scale(2, 2);
        window->render(painter);
    }
}
BENCHMARK(BM_DrawScreenWithNewText)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Must come before the application is constructed, because Qt chooses its platform plugin
    // there.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return bench::runBenchmarks(argc, argv);
}
