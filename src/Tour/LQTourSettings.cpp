// The tour's settings walk: the drawer's settings button, the filled
// settings screen and its review-mode form, then the identity form sent and
// a report with its six screenshots, opened directly.
#include "LQTour.h"

#include "AlertView.h"
#include "Button.h"
#include "DrawerController.h"
#include "LQLeftSliderMainViewController.h"
#include "LQMainViewControllerHelper.h"
#include "LQReportViewController.h"
#include "LQSettingViewController.h"
#include "LQTextView.h"
#include "LQUserDefaultsStore.h"
#include "LQVerifyPersonalIDView.h"
#include "LQVerifyPersonalIDViewController.h"
#include "NavigationController.h"

#include <QPainter>

namespace
{

// Filled means that the row titled "版本" has text on its right. That row alone decides: another
// kind of screen, or a list without the row, counts as not filled.
bool settingsFilled(ui::ViewController *screen)
{
    // A null screen is allowed here, since dynamic_cast of a null pointer gives null; the checks
    // below pass the top screen on without testing it.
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
    // A new QImage of this size holds undefined pixels, so it must be filled before anything is
    // painted on it.
    QImage image(300, 400, QImage::Format_RGB32);
    image.fill(colour);
    QPainter painter(&image);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    // A size in pixels keeps the text the same on the 300 by 400 card whatever the screen's
    // resolution; a point size would follow it.
    font.setPixelSize(36);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, text);
    return image;
}

// Switched on by "settings-review" and off again by "identity-verification", so those two steps
// belong together and in that order.
const QString kReviewKey = QStringLiteral("AppStoreReviewStatus");

} // namespace

std::vector<LQTour::Step> LQTour::settingsSteps()
{
    // Both screens are made once and captured by several steps: a later step works on the very
    // screen an earlier one pushed and filled. The shared pointers keep them alive after this
    // function returns.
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
                // The drawer is opened and settled before its menu's button is tapped.
                settle();
                if (const auto &menu = helper.leftSliderVC())
                    tapView(menu->settingButton());
            },
            [this] {
                ui::NavigationController *nav
                    = LQMainViewControllerHelper::defaultHelper().currentNavigationController();
                ui::ViewController *top = nav ? nav->topViewController() : nullptr;
                // settingsFilled comes before screenShown because it answers false for a null top,
                // which ends the check there.
                return drawerFraction(0) && settingsFilled(top) && screenShown(top);
            } },
        // The sign-out question over the settings rows: nothing of them shows through it.
        { "alert-opaque",
            [] {
                ui::NavigationController *nav
                    = LQMainViewControllerHelper::defaultHelper().currentNavigationController();
                auto *settings = dynamic_cast<LQSettingViewController *>(
                    nav ? nav->topViewController() : nullptr);
                if (!settings)
                    return;
                // The row is found by the start of its title and its handler is called directly,
                // so the row need not be in sight. Rows without a handler are passed over.
                for (const auto &group : settings->allGroups())
                    for (const auto &item : group->items)
                        if (item->title.startsWith(QStringLiteral("退出")) && item->itemClick)
                            item->itemClick(*item);
            },
            [this] { return shownAlert() != nullptr; } },
        // Review mode: the same screen without the help row.
        { "settings-review",
            [this, review = std::make_shared<LQSettingViewController>()] {
                // The question raised by "alert-opaque" may still be up; it is answered with
                // button 0 before another screen is pushed.
                if (ui::AlertView *alert = shownAlert())
                    alert->dismissWithClickedButtonIndex(0);
                // The review screen object already exists, made while the list of steps was built,
                // so the flag can only affect what is read from here on. It therefore has to be
                // set before the push.
                LQUserDefaultsStore::addUserDefaultsWithKey(kReviewKey, true);
                pushScreen(review);
            },
            [this] {
                ui::NavigationController *nav
                    = LQMainViewControllerHelper::defaultHelper().currentNavigationController();
                ui::ViewController *top = nav ? nav->topViewController() : nullptr;
                return settingsFilled(top) && screenShown(top);
            } },
        { "identity-verification",
            [this, identity] {
                // Review mode ends here, so the screens from this one on come up without it.
                LQUserDefaultsStore::addUserDefaultsWithKey(kReviewKey, false);
                pushScreen(identity);
                settle();
                // The form is asked for only after the push and settle(). If there is none yet,
                // the fields stay empty.
                if (LQVerifyPersonalIDView *form = identity->verifyView()) {
                    form->realNameTextView()->setText(QStringLiteral("张三"));
                    form->IDNumberTextView()->setText(QStringLiteral("11010119900101123X"));
                }
            },
            [this, identity] { return screenShown(identity.get()); } },
        // Both photos of the card, sent to the service: the success view.
        { "identity-success",
            [this, identity] {
                // Photo 1 is the front of the card and photo 2 the back. Both are set before the
                // submit button is tapped, and the name and number are still in the form from the
                // step before.
                identity->setPickedPhoto(
                    1, tourScreenshot(QColor("#6BB36B"), QStringLiteral("身份证正面")));
                identity->setPickedPhoto(
                    2, tourScreenshot(QColor("#B36B6B"), QStringLiteral("身份证背面")));
                if (LQVerifyPersonalIDView *form = identity->verifyView())
                    tapView(form->submitBtn());
            },
            [identity] {
                // The success view may not exist yet, so it is tested for null before its hidden
                // state is asked.
                return identity->successView() && !identity->successView()->isHidden();
            } },
        { "report",
            [this, report] {
                pushScreen(report);
                settle();
                report->textView()->setText(QStringLiteral("直播间发布广告信息"));
                // Slots 0 and 1 are filled here; "report-six-pictures" goes on from slot 2 and
                // relies on these two.
                report->setPickedImage(
                    0, tourScreenshot(QColor("#5B8DEF"), QStringLiteral("截图一")));
                report->setPickedImage(
                    1, tourScreenshot(QColor("#EF8D5B"), QStringLiteral("截图二")));
            },
            [this, report] {
                return screenShown(report.get()) && report->imageArray().size() == 2;
            } },
        // Six screenshots: the add cell is gone.
        { "report-six-pictures",
            [report] {
                const std::pair<const char *, QString> more[] = {
                    { "#5BEF8D", QStringLiteral("截图三") },
                    { "#8D5BEF", QStringLiteral("截图四") },
                    { "#EFD35B", QStringLiteral("截图五") },
                    { "#5BD3EF", QStringLiteral("截图六") },
                };
                // Slots 0 and 1 hold the pictures of the "report" step, so the four here go to 2,
                // 3, 4 and 5, which makes the 6 the check counts.
                int row = 2;
                for (const auto &[colour, text] : more)
                    report->setPickedImage(row++, tourScreenshot(QColor(colour), text));
            },
            [this, report] {
                return screenShown(report.get()) && report->imageArray().size() == 6;
            } },
    };
}
