// One frame of the main interface (the rooms tab, 750 x 1334 px) with the
// drawer closed and open, next to a plain QPainter drawing of the same
// backgrounds, texts and pictures (each view's own draw; no shadow, clip or
// group), skipping what the renderer skips: what the renderer adds over the
// drawing itself. The tree is the
// main interface's, built from the kit as the shell builds it: a drawer with
// the shell's centre shadow around three navigation tabs with a round head
// button, a tab bar, and the menu with its header and rows.
#include "BenchRatio.h"
#include "DrawerController.h"
#include "ImageView.h"
#include "Label.h"
#include "LayerAnimator.h"
#include "NavigationController.h"
#include "RunLoop.h"
#include "Screen.h"
#include "TabBarController.h"
#include "ViewRenderer.h"
#include "Window.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

namespace
{

constexpr QSize kFramePixels(750, 1334);
constexpr qreal kDrawerWidth = 250;
constexpr qreal kHeadSide = 32;
constexpr qreal kMenuHeaderHeight = 180;
constexpr qreal kMenuRowHeight = 48;
const QColor kMenuBackground { 0xF8, 0xF8, 0xF8 };
const QColor kMenuHeader { 0x5A, 0x4A, 0x6E };

std::shared_ptr<ui::ViewController> tabRoot(const QString &title)
{
    auto root = std::make_shared<ui::ViewController>();
    root->setTitle(title);
    auto head = std::make_shared<ui::ImageView>(QRectF(0, 0, kHeadSide, kHeadSide));
    head->setImage(ui::Image::named("icon_head_girl"));
    head->setCornerRadius(kHeadSide / 2);
    head->setClipsToBounds(true);
    root->navigationItem().setLeftBarButtonItem(ui::BarButtonItem::withCustomView(head));
    return root;
}

std::shared_ptr<ui::ViewController> menu()
{
    auto menu = std::make_shared<ui::ViewController>();
    ui::View &root = *menu->view();
    root.setBackgroundColor(kMenuBackground);
    auto header = std::make_shared<ui::View>(QRectF(0, 0, kDrawerWidth, kMenuHeaderHeight));
    header->setBackgroundColor(kMenuHeader);
    auto avatar = std::make_shared<ui::ImageView>(QRectF(90, 30, 70, 70));
    avatar->setImage(ui::Image::named("icon_head_girl"));
    avatar->setCornerRadius(35);
    avatar->setClipsToBounds(true);
    header->addSubview(avatar);
    auto name = std::make_shared<ui::Label>(QRectF(0, 110, kDrawerWidth, 22));
    name->setText(QStringLiteral("小明  Lv.12"));
    name->setTextColor(Qt::white);
    name->setTextAlignment(Qt::AlignCenter);
    header->addSubview(name);
    auto number = std::make_shared<ui::Label>(QRectF(0, 134, kDrawerWidth, 22));
    number->setText(QStringLiteral("耀耀号: 10001"));
    number->setTextColor(QColor(0xF0, 0xF0, 0xF0));
    number->setTextAlignment(Qt::AlignCenter);
    header->addSubview(number);
    root.addSubview(header);
    const QString items[] = { QStringLiteral("我的钱包"), QStringLiteral("充值"),
        QStringLiteral("商城"), QStringLiteral("任务"), QStringLiteral("游戏"),
        QStringLiteral("帮助"), QStringLiteral("设置"), QStringLiteral("退出登录") };
    qreal y = kMenuHeaderHeight;
    for (const QString &item : items) {
        auto icon = std::make_shared<ui::ImageView>(QRectF(20, y + 12, 24, 24));
        icon->setImage(ui::Image::named("tabImage"));
        root.addSubview(icon);
        auto label = std::make_shared<ui::Label>(QRectF(56, y, 180, kMenuRowHeight));
        label->setText(item);
        root.addSubview(label);
        auto separator = std::make_shared<ui::View>(QRectF(20, y + kMenuRowHeight - 1, 230, 0.5));
        separator->setBackgroundColor(QColor(0xE0, 0xE0, 0xE0));
        root.addSubview(separator);
        y += kMenuRowHeight;
    }
    return menu;
}

struct MainInterface {
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
    std::shared_ptr<ui::DrawerController> drawer;

    MainInterface()
    {
        auto tabs = std::make_shared<ui::TabBarController>();
        std::vector<ui::ViewController::Ptr> navs;
        for (const QString &title :
            { QStringLiteral("耀信"), QStringLiteral("包房"), QStringLiteral("我的") }) {
            auto nav = std::make_shared<ui::NavigationController>(tabRoot(title));
            nav->tabBarItem().title = title;
            nav->tabBarItem().image = ui::Image::named("TabBar_YaoXin_normal").bitmap();
            nav->tabBarItem().selectedImage = ui::Image::named("TabBar_YaoXin_HL").bitmap();
            navs.push_back(nav);
        }
        tabs->setViewControllers(navs);
        tabs->setSelectedIndex(1);
        drawer = std::make_shared<ui::DrawerController>(tabs, menu());
        drawer->setMaximumLeftDrawerWidth(kDrawerWidth);
        drawer->setCentreShadow(Qt::lightGray, 0.8, 5);
        window->setRootViewController(drawer);
        window->makeKeyAndVisible();
        settle();
    }
    static void settle()
    {
        for (int t = 0; t < 1200; t += 16)
            platform::RunLoop::main().advance(16);
    }
    void setDrawerOpen(bool open)
    {
        if (open)
            drawer->openDrawer(false);
        else
            drawer->closeDrawer(false);
        settle();
        window->layoutIfNeeded();
    }
};

MainInterface &mainInterface()
{
    static MainInterface main;
    return main;
}

// Each view's background and own drawing, placed as the renderer places it,
// where the renderer draws them: what it skips (a view off the device, a
// background its subviews cover) is skipped here too.
void drawPlain(QPainter &painter, ui::View &view)
{
    const ui::LayerState &state = view.presentationLayer();
    if (state.hidden || state.alpha <= 0)
        return;
    if (state.backgroundColor.isValid() && state.backgroundColor.alpha() > 0
        && !ui::ViewRenderer::hiddenBySubviews(painter, view, state))
        painter.fillRect(state.bounds, state.backgroundColor);
    painter.save();
    painter.translate(state.bounds.topLeft());
    view.draw(painter, QRectF(QPointF(0, 0), state.bounds.size()));
    painter.restore();
    for (const auto &subview : view.subviews()) {
        const ui::LayerState &sub = subview->presentationLayer();
        painter.save();
        painter.setTransform(sub.toSuperview(), true);
        if (!ui::ViewRenderer::offDevice(painter, *subview, sub))
            drawPlain(painter, *subview);
        painter.restore();
    }
}

void frame(benchmark::State &state, bool open, bool plain)
{
    MainInterface &main = mainInterface();
    main.setDrawerOpen(open);
    QImage target(kFramePixels, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&target);
        painter.scale(2, 2);
        if (plain) {
            painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform
                | QPainter::TextAntialiasing);
            drawPlain(painter, *main.window);
        } else {
            main.window->render(painter);
        }
    }
}

void BM_FrameDrawerClosed(benchmark::State &state)
{
    frame(state, false, false);
}
void BM_PlainPainterDrawerClosed(benchmark::State &state)
{
    frame(state, false, true);
}
void BM_FrameDrawerOpen(benchmark::State &state)
{
    frame(state, true, false);
}
void BM_PlainPainterDrawerOpen(benchmark::State &state)
{
    frame(state, true, true);
}
BENCHMARK(BM_FrameDrawerClosed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainPainterDrawerClosed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameDrawerOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainPainterDrawerOpen)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    platform::RunLoop::main().useManualClock();
    ui::Screen::main().reset();
    ui::LayerAnimator::shared().setJumpsToEnd(true);
    return bench::runBenchmarks(argc, argv,
        {
            { .label = "main interface frame, drawer closed / plain QPainter",
                .measured = "BM_FrameDrawerClosed",
                .baseline = "BM_PlainPainterDrawerClosed",
                .target = bench::atMost(3) },
            { .label = "main interface frame, drawer closed / 60 Hz frame",
                .measured = "BM_FrameDrawerClosed",
                .baselineSec = bench::kFrameSec,
                .baselineLabel = "60 Hz frame",
                .target = bench::below(0.1) },
            { .label = "main interface frame, drawer open / plain QPainter",
                .measured = "BM_FrameDrawerOpen",
                .baseline = "BM_PlainPainterDrawerOpen",
                .target = bench::atMost(3) },
            { .label = "main interface frame, drawer open / 60 Hz frame",
                .measured = "BM_FrameDrawerOpen",
                .baselineSec = bench::kFrameSec,
                .baselineLabel = "60 Hz frame",
                .target = bench::below(0.1) },
        });
}
