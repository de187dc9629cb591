/*
 * Shows a send button with a countdown ring. A press reports 1 to actionBlock and restarts the
 * countdown: after a delay, a repeating timer advances m_currentTime, which picks both the digit
 * picture and the part of the ring still drawn. Once kEndTime is reached the view leaves its
 * parent, posts a notification and reports -1.
 */
#include "LQGiftSendBtn.h"

#include "Button.h"
#include "ImageView.h"
#include "LQNotificationCenter.h"
#include "ViewAnimation.h"

#include <QPainterPath>

namespace
{

constexpr qreal kPressSec = 0.08;
constexpr qreal kPressScale = 1.2;
const QRectF kTimeFrame(0, 23, 120, 42);
const QRectF kWordFrame(0, 72, 120, 18);

enum ImageType { Background = 0, Ring = 1, Word = 2, TimeOne = 3, TimeTwo = 4, TimeThree = 5 };

} // namespace

LQGiftSendBtn::LQGiftSendBtn(const QRectF &frame)
    : View(frame)
{
    initUI();
}

ui::Image LQGiftSendBtn::imageWithType(int type)
{
    // The order follows ImageType, whose values are the indexes here; change both together.
    static const char *names[] = { "send_gift_btn_bg", "send_gift_btn_ani", "send_gift_btn_word",
        "send_gift_btn_time_1", "send_gift_btn_time_2", "send_gift_btn_time_3" };
    if (type < 0 || type > TimeThree)
        return {};
    return ui::Image::named(QLatin1String(names[type]));
}

void LQGiftSendBtn::initUI()
{
    auto imageView = [](const QRectF &frame, int type) {
        auto view = std::make_shared<ui::ImageView>(frame);
        view->setContentMode(ui::ContentMode::ScaleAspectFit);
        view->setUserInteractionEnabled(true);
        view->setImage(imageWithType(type));
        return view;
    };
    m_bgView = imageView(QRectF(width() - kMargin - kButtonSize, height() - kMargin - kButtonSize,
                             kButtonSize, kButtonSize),
        Background);
    addSubview(m_bgView);
    m_aniView = imageView(QRectF(0, 0, kButtonSize, kButtonSize), Ring);
    m_aniView->setClipsToBounds(true);
    m_bgView->addSubview(m_aniView);
    m_timeImageView = imageView(kTimeFrame, TimeOne);
    m_bgView->addSubview(m_timeImageView);
    m_bgView->addSubview(imageView(kWordFrame, Word));

    auto respond
        = ui::Button::create(ui::Button::Type::Custom, QRectF(0, 0, kButtonSize, kButtonSize));
    // The button dies with this view: its action may use this.
    respond->addTarget(ui::Control::TouchUpInside, [this](ui::Control &) { onClickSendBtn(); });
    // Added last, so the button lies above the pictures and covers the whole body.
    m_bgView->addSubview(respond);
}

void LQGiftSendBtn::onClickSendBtn()
{
    // The timer does nothing when it fires; it only marks the time in which further presses are
    // dropped, without raising count or calling actionBlock.
    if (m_speedTimer.active())
        return;
    m_speedTimer = platform::RunLoop::main().after(kThrottleMs, [] {});
    startScaleAnimation();
    startSendAnimation();
    // Raised before the callback, so the owner already reads the new count there.
    ++count;
    if (actionBlock)
        actionBlock(1);
}

void LQGiftSendBtn::startScaleAnimation()
{
    // A shared copy keeps the button body alive for both halves of the bounce, even if this view
    // goes first.
    auto body = m_bgView;
    const unsigned options = ui::ViewAnimation::AllowUserInteraction;
    ui::ViewAnimation::animate(
        kPressSec, 0, options,
        [body] { body->setTransform(QTransform::fromScale(kPressScale, kPressScale)); },
        [body](bool) {
            ui::ViewAnimation::animate(
                kPressSec, 0, options, [body] { body->setTransform(QTransform()); });
        });
}

void LQGiftSendBtn::startSendAnimation()
{
    m_isShow = true;
    m_animationTimer.cancel();
    m_currentTime = 0;
    m_aniView->setMaskPath({});
    m_timeImageView->setImage(imageWithType(TimeThree));
    m_delayTimer.cancel();
    m_delayTimer = platform::RunLoop::main().after(kDelayMs, [this] { delayToFireTimer(); });
}

void LQGiftSendBtn::delayToFireTimer()
{
    m_delayTimer.cancel();
    // Sets the time back to 0 but leaves m_isShow alone, so the check below still tells whether
    // the countdown was removed.
    stopSendAnimation();
    if (m_isShow)
        m_animationTimer
            = platform::RunLoop::main().every(kTickMs, [this] { timeFunctionShowAnimation(); });
}

void LQGiftSendBtn::stopSendAnimation()
{
    m_animationTimer.cancel();
    m_currentTime = 0;
}

void LQGiftSendBtn::restartSendAnimation()
{
    stopSendAnimation();
    startSendAnimation();
}

void LQGiftSendBtn::timeFunctionShowAnimation()
{
    // The owner may drop this view when told: keep it until the tick is done.
    const auto keep = shared_from_this();
    // Taken before the step, so the ring shows the time at the start of the tick: at 150 the rate
    // is 50 and half the ring stays.
    const qint64 rate = m_currentTime % 100;
    if (m_currentTime >= kEndTime) {
        // The cleanup is done before -1 goes out, so a countdown that the owner restarts from the
        // callback is not cancelled by it.
        stopSendAnimation();
        removeSendAnimation();
        if (actionBlock)
            actionBlock(-1);
    } else {
        m_currentTime += kTickStep;
    }
    if (m_currentTime < 100)
        m_timeImageView->setImage(imageWithType(TimeThree));
    else if (m_currentTime < 200)
        m_timeImageView->setImage(imageWithType(TimeTwo));
    else if (m_currentTime < kEndTime)
        m_timeImageView->setImage(imageWithType(TimeOne));
    cutAniViewWithRate(rate);
}

void LQGiftSendBtn::cutAniViewWithRate(qint64 rate)
{
    if (rate == 0) {
        m_aniView->setMaskPath({});
        return;
    }
    // What stays runs counter-clockwise from twelve o'clock; Qt's positive
    // angles turn counter-clockwise on the screen.
    const qreal w = m_aniView->bounds().width();
    QPainterPath sector;
    // Starting at the centre makes a wedge of the arc. At rate 25 it sweeps 270 degrees, from
    // twelve through nine and six to three o'clock, so the gap grows clockwise.
    sector.moveTo(w / 2, w / 2);
    sector.arcTo(QRectF(0, 0, w, w), 90, 360.0 * (100 - rate) / 100);
    sector.closeSubpath();
    m_aniView->setMaskPath(sector);
}

void LQGiftSendBtn::removeSendAnimation()
{
    // m_isShow drops first, so whoever is told by the notification below already finds the
    // countdown marked as over.
    m_isShow = false;
    removeFromSuperview();
    m_animationTimer.cancel();
    m_delayTimer.cancel();
    LQNotificationCenter::sendNotificationWithName(kSendFinishNotification);
}
