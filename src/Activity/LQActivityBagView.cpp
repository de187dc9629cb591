/*
 * Draws a red bag, animates it in and out, and applies the answer to a grab. The bag springs in as
 * one flattened picture, then showType puts the live button picture and labels back; changeToType
 * swaps the state, and turnIntoList replaces the bag with the list of grabbers. m_currentType
 * decides what is drawn, while m_isOnShow stays true for as long as the bag, or the list that took
 * its place, counts as shown. Completions reach the bag through weak_from_this, so it has to be
 * owned by a shared_ptr before any animation starts.
 */
#include "LQActivityBagView.h"

#include "Button.h"
#include "Conversions.h"
#include "Font.h"
#include "KeyframeAnimation.h"
#include "LQButton.h"
#include "LQCacheDataShare.h"
#include "LQColor.h"
#include "LQDialogView.h"
#include "LQLiveActivityRedPacketListView.h"
#include "LQSnowFLowEmitter.h"
#include "LQUserInfosModel.h"
#include "Label.h"
#include "LayerAnimator.h"
#include "MappedPixels.h"
#include "Screen.h"
#include "ViewAnimation.h"
#include "ViewRenderer.h"

#include <QPainter>

#include <QRegularExpression>

namespace
{

constexpr qreal kBagStartScale = 0.2;
constexpr qreal kBagRainSec = 1.0;
constexpr qreal kBagSpringSec = 0.8;
constexpr qreal kBagSpringDamping = 0.6;
constexpr qreal kBagSpringVelocity = 0.6;
constexpr qreal kBagGrowSec = 0.35;
constexpr qreal kBagGrowScale = 1.5;
constexpr qreal kBagSettleSec = 0.5;
constexpr qreal kBagSettleDamping = 0.4;
constexpr qreal kBagSettleVelocity = 0.5;
constexpr qreal kBagListGrowScale = 2;
constexpr qreal kBagListInSec = 0.5;
constexpr qreal kBagDismissSec = 0.5;
constexpr qreal kBagDismissScale = 0.1;
constexpr qreal kBagWobbleSec = 0.1;
constexpr qreal kBagWobbleRad = 0.05;
constexpr QSizeF kBagAmountSize { 100, 30 };
constexpr int kGrabUnavailable = -20047;
constexpr int kGrabEmpty = -20015;
constexpr int kGrabExpired = -20004;
constexpr int kGrabRepeated = -20005;

// A balance is kept only as a whole number of 0 or more.
bool isBagBalance(const QString &text)
{
    // Eighteen digits always fit a signed 64-bit integer. An empty text, "-5" and "1.5" all fail.
    static const QRegularExpression wholeNumber(QStringLiteral("^[0-9]{1,18}$"));
    return wholeNumber.match(text).hasMatch();
}
constexpr qreal kBagAmountCentreY = 80;
constexpr int kBagAmountFontPt = 26;
constexpr QSizeF kBagNameSize { 120, 30 };
constexpr QPointF kBagNameCentre { 125, 130 };
constexpr int kBagNameFontPt = 14;
constexpr qreal kBagCloseInset = 45;
constexpr qreal kBagCloseTop = 15;
constexpr unsigned kBagSpringOptions
    = ui::ViewAnimation::AllowUserInteraction | ui::ViewAnimation::CurveEaseIn;

// Indexed by Type, so the order must follow the enum: 0 is the unopened bag, 4 the one already
// opened by the user.
const char *const kBagPictures[] = { "live_activity_redpacket_bg_open",
    "live_activity_redpacket_bg_unaviliable", "live_activity_redpacket_bg_late",
    "live_activity_redpacket_bg_money", "live_activity_redpacket_bg_opened_by_myself" };

QTransform bagScale(qreal scale)
{
    return QTransform::fromScale(scale, scale);
}

std::shared_ptr<ui::Label> bagLabel(qreal fontPt, const QString &colorHex)
{
    auto label = std::make_shared<ui::Label>();
    label->setFont(ui::Font::system(fontPt));
    label->setTextColor(LQColor::colorWithHex(colorHex));
    label->setTextAlignment(Qt::AlignCenter);
    // A long text shrinks to as little as half its size, so the amount goes from 26 pt down to 13
    // pt at the least.
    label->setAdjustsFontSizeToFitWidth(true);
    label->setMinimumScaleFactor(0.5);
    return label;
}

// The picture without the clear columns and rows it has on both sides alike,
// so that it stands centred where the whole one stood: blending clear
// pixels changes nothing on the screen.
QImage bagCentredCrop(const QImage &picture)
{
    const auto clear = [&](int x, int y) { return qAlpha(picture.pixel(x, y)) == 0; };
    const auto clearColumn = [&](int x) {
        for (int y = 0; y < picture.height(); ++y)
            if (!clear(x, y))
                return false;
        return true;
    };
    const auto clearRow = [&](int y) {
        for (int x = 0; x < picture.width(); ++x)
            if (!clear(x, y))
                return false;
        return true;
    };
    // A column goes only if its mirror image on the other side is clear too. In a picture 10 wide
    // with 3 clear columns on the left and 2 on the right, the count stops at 2 and the middle 6
    // remain. The bound on the width leaves at least one column even when every pixel is clear: a
    // clear picture 9 wide is cut to 1.
    int columns = 0;
    while (2 * (columns + 1) < picture.width() && clearColumn(columns)
        && clearColumn(picture.width() - 1 - columns))
        ++columns;
    int rows = 0;
    while (2 * (rows + 1) < picture.height() && clearRow(rows)
        && clearRow(picture.height() - 1 - rows))
        ++rows;
    return picture.copy(picture.rect().adjusted(columns, rows, -columns, -rows));
}

// A centre of (125, 80) with a size of 100 x 30 gives a rectangle whose top left corner is (75,
// 65).
QRectF centredRect(const QPointF &centre, const QSizeF &size)
{
    return QRectF(
        centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height());
}

} // namespace

// Laid out as it rests from the start: the spring only moves and scales it.
LQActivityBagView::LQActivityBagView(
    const QRectF &frame, const QString &bid, const QString &bagName)
    : ui::View(centredRect(frame.center(), kBagSize))
    , m_bid(bid)
    , m_bagName(bagName)
    , m_redPacketBtn(std::make_shared<ui::Button>())
    , m_closeBtn(std::make_shared<LQButton>())
    , m_amountLabel(bagLabel(kBagAmountFontPt, QStringLiteral("F2C921")))
    , m_bagNameLabel(bagLabel(kBagNameFontPt, QStringLiteral("b80c2b")))
{
    m_redPacketBtn->setFrame(QRectF(QPointF(), kBagSize));
    m_redPacketBtn->setImage(bgImageForType(Unopened));
    m_redPacketBtn->imageView()->setContentMode(ui::ContentMode::ScaleAspectFit);
    m_redPacketBtn->setAdjustsImageWhenHighlighted(false);
    m_redPacketBtn->setAdjustsImageWhenDisabled(false);
    m_redPacketBtn->addTarget(ui::Control::TouchUpInside, [this](ui::Control &) {
        // The button is this view's own: it never calls after the view is gone.
        onClickRedPacket();
    });
    addSubview(m_redPacketBtn);

    m_closeBtn->setFrame(QRectF(
        QPointF(kBagSize.width() - kCloseSize.width() - kBagCloseInset, kBagCloseTop), kCloseSize));
    m_closeBtn->setImage(ui::Image::named(QStringLiteral("live_activity_redpacket_icon_close")));
    m_closeBtn->imageView()->setContentMode(ui::ContentMode::ScaleAspectFit);
    m_closeBtn->addTarget(
        ui::Control::TouchUpInside, [this](ui::Control &) { dismissSelfWithAnimate(true); });
    // Added after the bag's button, which fills the whole view, so that the close button lies
    // above it and can be tapped.
    addSubview(m_closeBtn);

    m_amountLabel->setFrame(
        centredRect(QPointF(kBagSize.width() / 2, kBagAmountCentreY), kBagAmountSize));
    // The amount belongs to the button and so wobbles with it; the name is added to the bag itself
    // and keeps still.
    m_redPacketBtn->addSubview(m_amountLabel);

    m_bagNameLabel->setFrame(centredRect(kBagNameCentre, kBagNameSize));
    m_bagNameLabel->setText(m_bagName);
    addSubview(m_bagNameLabel);
}

LQActivityBagView::~LQActivityBagView()
{
    // The wobble repeats for ever in the shared animator, so it has to be taken out before the
    // button goes.
    ui::LayerAnimator::shared().removeAll(*m_redPacketBtn);
}

ui::Button &LQActivityBagView::redPacketBtn() const
{
    return *m_redPacketBtn;
}

ui::Image LQActivityBagView::bgImageForType(int type)
{
    // The range check keeps an unknown state from reading past the end of the picture table.
    if (type < Unopened || type > OpenedByMyself)
        return {};
    return ui::Image::named(QString::fromLatin1(kBagPictures[type]));
}

void LQActivityBagView::prepareRain(const QRectF &frame)
{
    m_snowView = std::make_shared<LQSnowFLowEmitter>(frame);
    m_snowView->snowTime = kBagRainSec;
}

void LQActivityBagView::startRain(ui::View &host)
{
    if (!m_snowView)
        return;
    // The rain becomes a sibling of the bag, directly beneath it, so the bag must already be in
    // this host.
    host.insertSubviewBelow(m_snowView, this);
    m_snowView->startSnowing();
}

void LQActivityBagView::springToCentre()
{
    // The small scale is set outside the animation so that the spring has it as its starting
    // point.
    setTransform(bagScale(kBagStartScale));
    showSpringPicture();
    const QSizeF screen = ui::Screen::main().bounds().size();
    // The middle of the host's second screen: on a screen 400 wide the target is x = 600, which is
    // 200 into that screen.
    const QPointF target(screen.width() * 1.5, screen.height() / 2);
    const std::weak_ptr<ui::View> weak = weak_from_this();
    ui::ViewAnimation::animateWithSpring(
        kBagSpringSec, 0, kBagSpringDamping, kBagSpringVelocity, kBagSpringOptions,
        [this, target] {
            setTransform(QTransform());
            setCenter(target);
        },
        [weak](bool) {
            // The state is read again when the spring ends, so a change made while the bag was
            // still moving is kept.
            if (const auto self = std::static_pointer_cast<LQActivityBagView>(weak.lock()))
                self->showType();
        });
}

// The bag's picture with its name in one, made once for every bag of that
// name: the spring scales one picture, whose scaled copies the kit keeps by
// its identity, instead of drawing the name's text at every size. Its clear
// sides are cut off: every frame of the spring would blend them for nothing.
// The state's picture it was made from is held too: let go, the named
// pictures' cache may drop it, and the next bag would decode it again, make
// the spring's picture anew and so scale it afresh on every frame.
void LQActivityBagView::showSpringPicture()
{
    // One slot serves all bags. The first four members are the key and image is the result; a bag
    // with another name, amount, state picture or screen scale replaces what was kept.
    struct Picture {
        ui::Image bag;
        QString name;
        QString amount;
        qreal scale = 0;
        ui::Image image;
    };
    static Picture kept;
    const ui::Image bag = bgImageForType(m_currentType);
    const qreal scale = ui::Screen::main().scale();
    if (kept.bag.bitmap().cacheKey() != bag.bitmap().cacheKey()
        || kept.name != m_bagNameLabel->text() || kept.amount != m_amountLabel->text()
        || kept.scale != scale) {
        // The button and its label need their final frames before they are drawn into the picture.
        layoutIfNeeded();
        // The canvas is in device pixels while the painter works in points: at a scale of 2 it is
        // 500 x 400 for the 250 x 200 bag.
        QImage image = ui::blankImage((kBagSize * scale).toSize());
        QPainter painter(&image);
        painter.setRenderHints(
            QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
        painter.scale(scale, scale);
        // Drawing the button brings the amount along as its subview; the name has to be drawn
        // separately.
        ui::ViewRenderer::renderSubview(painter, *m_redPacketBtn);
        ui::ViewRenderer::renderSubview(painter, *m_bagNameLabel);
        painter.end();
        kept = { bag, m_bagNameLabel->text(), m_amountLabel->text(), scale,
            ui::Image(bagCentredCrop(image), scale) };
    }
    m_redPacketBtn->setImage(kept.image);
    // Both texts are already part of the picture, so the live labels would draw them a second
    // time. They are hidden only after the drawing above, and showType brings them back.
    m_amountLabel->setHidden(true);
    m_bagNameLabel->setHidden(true);
}

void LQActivityBagView::showType()
{
    m_redPacketBtn->setImage(bgImageForType(m_currentType));
    m_amountLabel->setHidden(false);
    m_bagNameLabel->setHidden(m_currentType != Unopened);
}

void LQActivityBagView::changeToType(int type, bool animate, const std::optional<QString> &amount)
{
    // Stored first because showType reads it. Without an amount the label keeps its earlier text.
    m_currentType = type;
    showType();
    if (amount)
        m_amountLabel->setText(kAmountFormat.arg(*amount));
    if (animate) {
        const std::weak_ptr<ui::View> weak = weak_from_this();
        // Two stages: the bag grows to 1.5 times its size in 0.35 s, then springs back to normal.
        // The second starts from the first one's completion, so the two never compete for the
        // transform.
        ui::ViewAnimation::animate(
            kBagGrowSec, [this] { setTransform(bagScale(kBagGrowScale)); },
            [weak](bool) {
                const auto self = weak.lock();
                if (!self)
                    return;
                ui::ViewAnimation::animateWithSpring(kBagSettleSec, 0, kBagSettleDamping,
                    kBagSettleVelocity, kBagSpringOptions,
                    [self] { self->setTransform(QTransform()); });
            });
    }
}

void LQActivityBagView::turnIntoList(const QString &bid, const QString &roomId, bool dismissFirst)
{
    setClipsToBounds(false);
    auto list = std::make_shared<LQLiveActivityRedPacketListView>(
        QRectF(QPointF(), kListSize), bid, roomId);
    const std::weak_ptr<ui::View> weak = weak_from_this();
    // The bag owns the list through m_detailView, so a strong pointer in the list's handler would
    // form a cycle and neither would be freed.
    list->closeClickHandler = [weak] {
        if (const auto self = std::static_pointer_cast<LQActivityBagView>(weak.lock()))
            self->m_isOnShow = false;
    };
    // The list starts where the bag is, at double size and fully clear, and settles to normal once
    // the bag has faded out.
    list->setCenter(center());
    list->setTransform(bagScale(kBagListGrowScale));
    list->setAlpha(0);
    m_detailView = list;
    ui::ViewAnimation::animateWithSpring(
        kBagGrowSec, 0, kBagSpringDamping, kBagSpringVelocity, kBagSpringOptions,
        [this] {
            setTransform(bagScale(kBagListGrowScale));
            setAlpha(0);
        },
        [weak, list, dismissFirst](bool) {
            const auto self = std::static_pointer_cast<LQActivityBagView>(weak.lock());
            if (!self)
                return;
            // The host must be read before the bag is removed, since a removed bag has no
            // superview to hand the list to.
            if (ui::View *host = self->superview())
                host->addSubview(list);
            // Both branches take the bag and its rain off the screen. The dismissal also clears
            // m_isOnShow, which is why the flag is set only after it.
            if (dismissFirst)
                self->dismissSelfWithAnimate(false);
            else
                self->removeFromScreen();
            // The list now stands for the bag.
            self->m_isOnShow = true;
            ui::ViewAnimation::animateWithSpring(kBagSettleSec, 0, kBagSpringDamping,
                kBagSpringVelocity, ui::ViewAnimation::AllowUserInteraction, [list] {
                    list->setTransform(QTransform());
                    list->setAlpha(1);
                });
        });
}

void LQActivityBagView::dismissSelfWithAnimate(bool animate)
{
    // Cleared as soon as the dismissal starts, so isOnShow() is already false while the bag is
    // still fading.
    m_isOnShow = false;
    if (!animate) {
        removeFromScreen();
        return;
    }
    const std::weak_ptr<ui::View> weak = weak_from_this();
    const auto snow = m_snowView;
    ui::ViewAnimation::animateWithSpring(
        kBagDismissSec, 0, kBagSpringDamping, kBagSpringVelocity, ui::ViewAnimation::LayoutSubviews,
        [this, snow] {
            setTransform(bagScale(kBagDismissScale));
            setAlpha(0);
            if (snow)
                snow->setAlpha(0);
        },
        [weak](bool) {
            if (const auto self = std::static_pointer_cast<LQActivityBagView>(weak.lock()))
                self->removeFromScreen();
        });
}

void LQActivityBagView::dismissAllRedPacketViewWithAnimate(bool animate)
{
    dismissSelfWithAnimate(animate);
    // The list exists only after turnIntoList; before that the bag alone is dismissed.
    if (m_detailView)
        m_detailView->dismissSelfWithAnimation(animate);
}

void LQActivityBagView::removeFromScreen()
{
    // The superview may hold the last owning pointer. This one keeps the bag alive until the
    // function has returned.
    const auto keep = shared_from_this();
    // The rain lies in the host beside the bag, not inside it, so it wouldn't leave along with the
    // bag.
    if (m_snowView)
        m_snowView->removeFromSuperview();
    removeFromSuperview();
}

void LQActivityBagView::startWobble()
{
    auto wobble = std::make_shared<ui::KeyframeAnimation>("transform.rotation.z");
    // One swing goes about 3 degrees to each side and back to the middle in 0.1 s, so the repeats
    // join without a jump. It turns the button rather than the bag, whose own transform the spring
    // and the state changes use.
    wobble->values = { 0.0, kBagWobbleRad, 0.0, -kBagWobbleRad, 0.0 };
    wobble->durationSec = kBagWobbleSec;
    wobble->repeatCount = ui::Animation::kForever;
    ui::LayerAnimator::shared().add(*m_redPacketBtn, wobble);
}

void LQActivityBagView::stopWobble()
{
    ui::LayerAnimator::shared().removeAll(*m_redPacketBtn);
}

// An empty bag and an expired one look the same. An unlisted code gives no state, and
// showGrabRefused then shows the server's message and leaves the picture alone.
std::optional<int> LQActivityBagView::typeForGrabCode(int code)
{
    switch (code) {
    case kGrabUnavailable:
        return Unavailable;
    case kGrabEmpty:
    case kGrabExpired:
        return Late;
    case kGrabRepeated:
        return OpenedByMyself;
    default:
        return std::nullopt;
    }
}

void LQActivityBagView::showGrabbed(const QVariantMap &reply)
{
    redPacketBtn().setEnabled(true);
    stopWobble();
    const QVariant num = reply.value("num");
    // A reply without "num" still shows the won state, but passes no amount, so no text is
    // formatted from a missing value.
    changeToType(Won, true,
        num.isNull() ? std::nullopt : std::optional<QString>(Conversions::stringWithObject(num)));
    const QString diamond
        = Conversions::stringWithObject(reply.value("cv").toMap().value("diamond"));
    const auto me = LQCacheDataShare::shareStore()->userDetailInfo();
    // The cached balance changes only if user details are loaded and the reply holds a plain whole
    // number; otherwise the old balance stays.
    if (me && isBagBalance(diamond))
        me->diamond = diamond;
}

void LQActivityBagView::showGrabRefused(int code, const QString &msg)
{
    stopWobble();
    redPacketBtn().setEnabled(true);
    if (const std::optional<int> type = typeForGrabCode(code))
        changeToType(*type, true);
    else
        LQDialogView::showDialog(msg);
}
