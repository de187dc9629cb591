/*
 * Builds the balance band and runs the small actions the wallet pages have in common, as free
 * functions whose only lasting state here is one cached picture. addBalanceBand assembles the band
 * from bandButton and addBandLabel and returns the band with its empty balance button. The page
 * fills in the balance later and calls styleBalanceBand for the background, which addBalanceBand
 * leaves unset. Account details pass through loadUserInfos, which checks the caller's token before
 * handing anything on.
 */
#include "LQPaymentScreens.h"

#include "Button.h"
#include "Font.h"
#include "ImageView.h"
#include "LQBaseViewController.h"
#include "LQDialogView.h"
#include "LQLoginCacheOperate.h"
#include "LQPaymentStyle.h"
#include "LQRouter.h"
#include "LQServerUrls.h"
#include "LQUserDefaultsStore.h"
#include "LQWebViewController.h"
#include "Label.h"
#include "NavigationController.h"
#include "Pasteboard.h"
#include "Screen.h"

#include <QLinearGradient>
#include <QPainter>

namespace LQPaymentScreens
{

namespace
{

const QString kOfficialAccount = QStringLiteral("reduvare");
constexpr qreal kBandBarTop = 20;
constexpr qreal kBandBarHeight = 44;
constexpr int kBandTitleFontSize = 18;
constexpr qreal kBandCaptionTop = 70;
constexpr int kBandButtonFontSize = 15;

// Draws the band at 375 by 200 with a gradient from corner to corner. The two faint circles run
// over the edges and are clipped: the first, centred at (320, 30) with radius 90, would reach x =
// 410 and y = -60.
QImage paymentBandPicture()
{
    QImage picture(375, int(LQPaymentStyle::kBandHeight), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, picture.width(), picture.height());
    gradient.setColorAt(0, QColor(0xFF, 0x8A, 0x1E));
    gradient.setColorAt(1, QColor(0xE8, 0x4E, 0x1B));
    painter.fillRect(picture.rect(), gradient);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 28));
    painter.drawEllipse(QPointF(320, 30), 90, 90);
    painter.drawEllipse(QPointF(40, 190), 70, 70);
    return picture;
}

} // namespace

bool isReviewMode()
{
    // Read again on each call, so a changed setting shows the next time a screen asks.
    return LQUserDefaultsStore::readUserDefaultsWithKey(QStringLiteral("AppStoreReviewStatus"))
        .toBool();
}

void pushServicePage(ui::NavigationController *navigation, const QString &path)
{
    if (!navigation)
        return;
    auto page = std::make_shared<LQWebViewController>();
    page->setWebUrlString(LQServerUrls::api(path));
    navigation->pushViewController(page, true);
}

void loadUserInfos(quint32 type, platform::Guard::Token alive,
    std::function<void(const std::shared_ptr<LQUserInfosModel> &infos)> show)
{
    LQLoginCacheOperate::getUserInfosWithType(
        type,
        [alive, show](const std::shared_ptr<LQUserInfosModel> &infos) {
            // The token is tested first because show may hold a plain pointer to its page, as
            // LQProceedsViewController's does. Null details are dropped without a toast, so show
            // can use its argument unchecked.
            if (alive && infos)
                show(infos);
        },
        [alive](const QString &msg) {
            if (alive)
                LQDialogView::showDialog(msg);
        });
}

void styleBalanceBand(ui::ImageView &band)
{
    if (isReviewMode()) {
        // The same band may still carry the picture from an earlier call, so it is cleared before
        // the dark colour is set.
        band.setImage(ui::Image());
        band.setBackgroundColor(LQPaymentStyle::kDark);
    } else {
        // Drawn once, on the first call outside review mode, and then shared by the bands styled
        // later.
        static const ui::Image picture(paymentBandPicture());
        band.setImage(picture);
    }
}

std::shared_ptr<ui::Button> bandButton(
    const QRectF &frame, const QString &title, std::function<void()> action)
{
    auto button = std::make_shared<ui::Button>(frame);
    button->setTitle(title);
    button->setTitleColor(Qt::white);
    button->titleLabel()->setFont(ui::Font::system(kBandButtonFontSize));
    // An empty action is allowed, as for the balance button below; calling an empty std::function
    // would throw, hence the test.
    button->addTarget(ui::Control::TouchUpInside, [action = std::move(action)](ui::Control &) {
        if (action)
            action();
    });
    return button;
}

// Unlike bandButton, this also adds the view to the band; the returned pointer is for later
// changes to text or font.
std::shared_ptr<ui::Label> addBandLabel(
    ui::View &band, const QRectF &frame, const QString &text, qreal fontSize)
{
    auto label = std::make_shared<ui::Label>(frame);
    label->setText(text);
    label->setTextColor(Qt::white);
    label->setFont(ui::Font::system(fontSize));
    label->setTextAlignment(Qt::AlignCenter);
    band.addSubview(label);
    return label;
}

BalanceBand addBalanceBand(ui::View &page, const BalanceBandTexts &texts,
    std::function<void()> back, std::function<void()> right)
{
    const qreal width = ui::Screen::main().bounds().width();
    auto band = std::make_shared<ui::ImageView>(QRectF(0, 0, width, LQPaymentStyle::kBandHeight));
    // The arrow and the right-hand button sit inside the image view, so it has to accept touches
    // for their taps to arrive.
    band->setUserInteractionEnabled(true);
    page.addSubview(band);
    auto arrow = bandButton(
        QRectF(0, kBandBarTop, kBandBarHeight, kBandBarHeight), QString(), std::move(back));
    arrow->setImage(ui::Image::named(LQBaseViewController::kBackArrowImage));
    band->addSubview(arrow);
    // The title leaves 90 points free on both sides. At a width of 375 it spans 90 to 285, and the
    // right-hand button starts at 285 and ends at 365.
    addBandLabel(*band, QRectF(90, kBandBarTop, width - 180, kBandBarHeight), texts.title,
        kBandTitleFontSize)
        ->setFont(ui::Font::bold(kBandTitleFontSize));
    band->addSubview(bandButton(
        QRectF(width - 90, kBandBarTop, 80, kBandBarHeight), texts.rightTitle, std::move(right)));
    addBandLabel(*band, QRectF(0, kBandCaptionTop, width, 18), texts.caption, 13);
    // A button used purely for display: it has no action and takes no touches, and the page writes
    // the amount as its title. It spans y = 90 to 140, which leaves the lowest 60 points of the
    // band to the page.
    auto balance = bandButton(QRectF(0, kBandCaptionTop + 20, width, 50), QString(), {});
    balance->setUserInteractionEnabled(false);
    band->addSubview(balance);
    return { band, balance };
}

void copyOfficialAccount()
{
    ui::Pasteboard::general().setString(kOfficialAccount);
}

void openWechat()
{
    LQRouter::openOutsidePage(QStringLiteral("wechat://"));
}

} // namespace LQPaymentScreens
