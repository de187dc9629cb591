// The tour's settings walk: the drawer's settings button, the filled
// settings screen, then the identity form and a report opened directly.
#include "LQTour.h"

#include "Button.h"
#include "DrawerController.h"
#include "LQLeftSliderMainViewController.h"
#include "LQMainViewControllerHelper.h"
#include "LQReportViewController.h"
#include "LQSettingViewController.h"
#include "LQTextView.h"
#include "LQVerifyPersonalIDView.h"
#include "LQVerifyPersonalIDViewController.h"
#include "NavigationController.h"

#include <QPainter>

namespace
{

bool settingsFilled(ui::ViewController *screen)
{
    auto *settings = dynamic_cast<LQSettingViewController *>(screen);
    if (!settings)
        return false;
    for (const auto &group : settings->allGroups()) {
        for (const auto &item : group->items) {
            if (item->title == QStringLiteral("版本"))
                return !item->rightShowText.isEmpty();
        }
    }
    return false;
}

// A stand-in screenshot: a coloured card with a line of text.
QImage tourScreenshot(const QColor &colour, const QString &text)
{
    QImage image(300, 400, QImage::Format_RGB32);
    image.fill(colour);
    QPainter painter(&image);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(36);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, text);
    return image;
}

} // namespace

std::vector<LQTour::Step> LQTour::settingsSteps()
{
    auto identity = std::make_shared<LQVerifyPersonalIDViewController>();
    auto report = std::make_shared<LQReportViewController>();
    report->fid = QStringLiteral("10002");
    report->name = QStringLiteral("小红");
    return {
        { "settings",
            [this] {
                auto &helper = LQMainViewControllerHelper::defaultHelper();
                if (const auto &drawer = helper.leftSliderController())
                    drawer->openDrawer(false);
                settle();
                if (const auto &menu = helper.leftSliderVC())
                    tapView(menu->settingButton());
            },
            [this] {
                ui::NavigationController *nav
                    = LQMainViewControllerHelper::defaultHelper().currentNavigationController();
                ui::ViewController *top = nav ? nav->topViewController() : nullptr;
                return drawerFraction(0) && settingsFilled(top) && screenShown(top);
            } },
        { "identity-verification",
            [this, identity] {
                pushScreen(identity);
                settle();
                if (LQVerifyPersonalIDView *form = identity->verifyView()) {
                    form->realNameTextView()->setText(QStringLiteral("张三"));
                    form->IDNumberTextView()->setText(QStringLiteral("11010119900101123X"));
                }
            },
            [this, identity] { return screenShown(identity.get()); } },
        { "report",
            [this, report] {
                pushScreen(report);
                settle();
                report->textView()->setText(QStringLiteral("直播间发布广告信息"));
                report->setPickedImage(
                    0, tourScreenshot(QColor("#5B8DEF"), QStringLiteral("截图一")));
                report->setPickedImage(
                    1, tourScreenshot(QColor("#EF8D5B"), QStringLiteral("截图二")));
            },
            [this, report] {
                return screenShown(report.get()) && report->imageArray().size() == 2;
            } },
    };
}
