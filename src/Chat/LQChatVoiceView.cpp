/*
 * Records a voice message while a button is held and hands its bytes, length and path to the
 * delegate. Pressing runs startRecording() and then setupTimer(), whose ticks advance m_second.
 * Letting go, or reaching the limit, runs leaveVoiceAction(), which stops the recorder, reads the
 * file and sends it. A cancelled touch or a call to cancleRecording() discards the take instead.
 * Both ends clear m_isRecording, so a release that comes later does nothing.
 */
#include "LQChatVoiceView.h"

#include "Button.h"
#include "Font.h"
#include "ImageView.h"
#include "LQColor.h"
#include "LQDialogView.h"
#include "LQNotificationCenter.h"
#include "LQRecordingAnimateView.h"
#include "Label.h"
#include "Log.h"
#include "VoiceRecorder.h"

#include <QFile>

namespace
{

constexpr qreal kLabelTop = 22;
constexpr qreal kLabelHeight = 24;
constexpr qreal kVoiceButtonSize = 110;
constexpr qreal kButtonTop = 72;
constexpr qreal kSideImageSize = 36;
constexpr qreal kSideImageGap = 30;
const QString kInk = QStringLiteral("#212223");

} // namespace

LQChatVoiceView::LQChatVoiceView(const QRectF &frame)
    : View(frame)
    , m_recorder(std::make_unique<media::VoiceRecorder>())
{
    setBackgroundColor(LQColor::colorWithHex(QStringLiteral("f4f4f6")));
    m_tipLabel = std::make_shared<ui::Label>();
    m_tipLabel->setText(QStringLiteral("按住说话"));
    m_tipLabel->setFont(ui::Font::system(15));
    m_tipLabel->setTextColor(LQColor::colorWithHex(QStringLiteral("#8a8b8d")));
    m_tipLabel->setTextAlignment(Qt::AlignCenter);
    addSubview(m_tipLabel);
    m_timeLabel = std::make_shared<ui::Label>();
    m_timeLabel->setFont(ui::Font::system(16));
    m_timeLabel->setTextColor(LQColor::colorWithHex(kInk));
    m_timeLabel->setTextAlignment(Qt::AlignCenter);
    m_timeLabel->setHidden(true);
    addSubview(m_timeLabel);
    m_leftImageView
        = std::make_shared<ui::ImageView>(ui::Image::named(QStringLiteral("icon_voice_side_left")));
    m_rightImageView = std::make_shared<ui::ImageView>(
        ui::Image::named(QStringLiteral("icon_voice_side_right")));
    addSubview(m_leftImageView);
    addSubview(m_rightImageView);
    m_holdButton = ui::Button::create(ui::Button::Type::Custom);
    m_holdButton->setImage(ui::Image::named(QStringLiteral("icon_voice_hold_normal")));
    m_holdButton->setImage(
        ui::Image::named(QStringLiteral("icon_voice_hold_pressed")), ui::Control::Highlighted);
    m_holdButton->addTarget(ui::Control::TouchDown, [this](ui::Control &) { holdVoiceAction(); });
    // Letting go outside the button sends just as letting go on it does; a touch that the system
    // cancels discards the take.
    m_holdButton->addTarget(ui::Control::TouchUpInside | ui::Control::TouchUpOutside,
        [this](ui::Control &) { leaveVoiceAction(); });
    m_holdButton->addTarget(
        ui::Control::TouchCancel, [this](ui::Control &) { cancleVoiceAction(); });
    addSubview(m_holdButton);
    m_animateView = std::make_shared<LQRecordingAnimateView>(
        QRectF(100, 50, 200, 20), 2, 1, LQColor::colorWithHex(kInk), 0.05, 70);
    m_animateView->setCenterX(frame.width() / 2);
}

LQChatVoiceView::~LQChatVoiceView()
{
    if (m_isRecording)
        m_recorder->cancel();
}

void LQChatVoiceView::layoutSubviews()
{
    const qreal w = width();
    m_tipLabel->setFrame(QRectF(0, kLabelTop, w, kLabelHeight));
    m_timeLabel->setFrame(QRectF(0, kLabelTop, w, kLabelHeight));
    m_holdButton->setFrame(
        QRectF((w - kVoiceButtonSize) / 2, kButtonTop, kVoiceButtonSize, kVoiceButtonSize));
    // The side images take their place from the button's frame, so the button is laid out first.
    // For a width of 375 the button starts at 132.5 and the images at 66.5 and 272.5, with y = 72
    // + (110 - 36) / 2 = 109.
    const qreal sideY = kButtonTop + (kVoiceButtonSize - kSideImageSize) / 2;
    m_leftImageView->setFrame(QRectF(
        m_holdButton->x() - kSideImageGap - kSideImageSize, sideY, kSideImageSize, kSideImageSize));
    m_rightImageView->setFrame(QRectF(
        m_holdButton->frame().right() + kSideImageGap, sideY, kSideImageSize, kSideImageSize));
}

void LQChatVoiceView::holdVoiceAction()
{
    LQLog(QStringLiteral("开始录音"));
    startRecording();
    setupTimer();
}

void LQChatVoiceView::startRecording()
{
    m_isRecording = true;
    m_path = m_recorder->start();
    showRecordingTime();
    LQNotificationCenter::sendNotificationWithName(kVoiceStopNotification);
}

void LQChatVoiceView::setupTimer()
{
    m_timeLabel->setText(QStringLiteral("00:00"));
    m_timer = platform::RunLoop::main().every(kTickMs, [this] { startTiming(); });
    // The first tick is made by hand, so m_second is 1 as soon as recording starts and from then
    // on runs one ahead of the ticks that have passed.
    startTiming();
}

void LQChatVoiceView::startTiming()
{
    m_timeLabel->setText(QStringLiteral("%1:%2")
                             .arg(m_second / 60, 2, 10, QLatin1Char('0'))
                             .arg(m_second % 60, 2, 10, QLatin1Char('0')));
    // After "00:07" is shown m_second is 8, so m_second - 1 is the time on display. When that
    // reaches kMaxSeconds the recording ends as if the button had been let go.
    ++m_second;
    if (m_second - 1 >= kMaxSeconds) {
        LQDialogView::showDialog(QStringLiteral("语音不可以超过60秒！"));
        leaveVoiceAction();
        return;
    }
    LQLog(QStringLiteral("语音时间：%1").arg(m_second));
}

void LQChatVoiceView::showRecordingTime()
{
    m_timeLabel->setHidden(false);
    m_leftImageView->setHidden(true);
    m_rightImageView->setHidden(true);
    m_tipLabel->setHidden(true);
    addSubview(m_animateView);
    // Replaces the provisional position from the constructor; the time label gets its own place in
    // layoutSubviews().
    m_animateView->setCenter(m_timeLabel->center());
    m_animateView->startAnimate();
}

void LQChatVoiceView::hideRecordingTime()
{
    m_timeLabel->setHidden(true);
    m_leftImageView->setHidden(true);
    m_rightImageView->setHidden(true);
    m_tipLabel->setHidden(false);
    m_animateView->stopAnimate();
}

void LQChatVoiceView::leaveVoiceAction()
{
    // The finger may still be down when the limit or cancleRecording() has ended the take; its
    // release then stops here.
    if (!m_isRecording)
        return;
    LQLog(QStringLiteral("停止录音"));
    endRecording();
    invalidateTimer();
}

void LQChatVoiceView::endRecording()
{
    hideRecordingTime();
    // The recorder finishes the file before it is read.
    m_recorder->stop();
    QByteArray data;
    // A file that cannot be opened leaves data empty, and LQChatInputView drops such a message.
    if (QFile file(m_path); !m_path.isEmpty() && file.open(QIODevice::ReadOnly))
        data = file.readAll();
    // As m_second runs one ahead, less than 2 means that not one full tick has passed.
    if (m_second < 2) {
        LQDialogView::showDialog(QStringLiteral("录音时间不能小于1秒"));
        QFile::remove(m_path); // nobody will send it
    } else if (delegate) {
        // The length is read before invalidateTimer() sets m_second to 0: 8 gives "7", while after
        // the reset it would be "-1".
        const QString length = QString::number(m_second - 1);
        invalidateTimer();
        const std::weak_ptr<View> guard = weak_from_this();
        delegate->sendVoiceData(*this, data, length, m_path);
        if (guard.expired())
            return;
    }
    m_isRecording = false;
}

void LQChatVoiceView::invalidateTimer()
{
    m_timer.cancel();
    // The reset belongs to the cancel, because setupTimer() does not set m_second and the next
    // recording would count on from the old value.
    m_second = 0;
}

void LQChatVoiceView::cancleVoiceAction()
{
    LQLog(QStringLiteral("取消录音"));
    cancleRecording();
    invalidateTimer();
}

// LQChatInputView also calls this, when the keyboard comes up or another tool is chosen during a
// recording. Nothing is reported to the delegate.
void LQChatVoiceView::cancleRecording()
{
    hideRecordingTime();
    LQDialogView::showDialog(QStringLiteral("录音已取消"));
    invalidateTimer();
    m_isRecording = false;
    m_recorder->cancel();
}
