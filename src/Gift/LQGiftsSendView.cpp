/*
 * Plays two stacked frame animations beneath a button and ends itself when no tap comes in time.
 * startAnimating arms the end timer, a tap goes through restartAnimating to arm it anew, and
 * removeView is where the timer leads. The owner follows through actionBlock, which hears 0 and
 * then 1 for a tap, and 0 and then -1 for an end.
 */
#include "LQGiftsSendView.h"

#include "Control.h"
#include "ImageView.h"
#include "LQGiftSendBtn.h"
#include "LQNotificationCenter.h"

namespace
{
QList<ui::Image> sendViewFrames(const QString &format)
{
    QList<ui::Image> frames;
    for (int i = 1; i <= LQGiftsSendView::kFrames; ++i)
        frames << ui::Image::named(format.arg(i));
    return frames;
}
} // namespace

LQGiftsSendView::LQGiftsSendView(const QRectF &frame)
    : ui::View(frame)
{
    m_highlightImageView = std::make_shared<ui::ImageView>();
    m_sendImageView = std::make_shared<ui::ImageView>();
    m_button = std::make_shared<ui::Control>();
    addSubview(m_highlightImageView);
    addSubview(m_sendImageView);
    addSubview(m_button);
    m_button->addTarget(ui::Control::TouchDown, [this](ui::Control &) { onButtonTouchDown(); });
    m_button->addTarget(
        ui::Control::TouchUpInside, [this](ui::Control &) { onButtonTouchUpInside(); });
    m_button->addTarget(
        ui::Control::TouchUpOutside, [this](ui::Control &) { onButtonTouchUpOutside(); });
    setAnimationImages();
}

void LQGiftsSendView::setAnimationImages()
{
    for (const auto &[view, format] : { std::pair { m_highlightImageView.get(),
                                            QStringLiteral("send_gifts_button_highlight_gif%1") },
             std::pair { m_sendImageView.get(), QStringLiteral("send_gifts_button_gif%1") } }) {
        // Twelve frames over 3000 ms give 250 ms a picture; the repeat count of 0 keeps the loop
        // going until it is stopped.
        view->setAnimationImages(sendViewFrames(format));
        view->setAnimationDurationMs(kLoopMs);
        view->setAnimationRepeatCount(0);
    }
}

void LQGiftsSendView::layoutSubviews()
{
    ui::View::layoutSubviews();
    for (ui::View *view : { static_cast<ui::View *>(m_highlightImageView.get()),
             static_cast<ui::View *>(m_sendImageView.get()),
             static_cast<ui::View *>(m_button.get()) })
        view->setFrame(bounds());
}

void LQGiftsSendView::report(int action)
{
    if (actionBlock)
        actionBlock(action);
}

void LQGiftsSendView::startAnimating()
{
    m_highlightImageView->startAnimating();
    m_sendImageView->startAnimating();
    isShow = true;
    // The end counts from the latest start: a tap at 2900 ms moves it to 5900 ms.
    m_endTimer = platform::RunLoop::main().after(kEndMs, [this] { removeView(); });
}

void LQGiftsSendView::stopAnimating()
{
    isShow = false;
    m_highlightImageView->stopAnimating();
    m_sendImageView->stopAnimating();
    report(Stopped);
}

void LQGiftsSendView::restartAnimating()
{
    stopAnimating();
    startAnimating();
}

void LQGiftsSendView::removeView()
{
    // removeView can also be called before the timer is due, so the timer is cancelled first.
    m_endTimer.cancel();
    stopAnimating();
    isShow = false;
    LQNotificationCenter::sendNotificationWithName(LQGiftSendBtn::kSendFinishNotification);
    const auto keep = shared_from_this(); // the owner may let go when it is told
    removeFromSuperview();
    report(Finished);
}

void LQGiftsSendView::onButtonTouchDown()
{
    // The highlight picture lies beneath this one, so hiding it uncovers the pressed look; both
    // release handlers bring it back.
    m_sendImageView->setHidden(true);
}

void LQGiftsSendView::onButtonTouchUpOutside()
{
    m_sendImageView->setHidden(false);
}

void LQGiftsSendView::onButtonTouchUpInside()
{
    m_sendImageView->setHidden(false);
    restartAnimating();
    report(Tapped);
}
