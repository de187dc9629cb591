/*
 * Runs one broadcast through a StreamPublisher that the constructor makes and the view owns. The
 * caller sets a model and calls startPush; the streamer's events then come back through the
 * callbacks set in makeStreamer. onStreamStateChange steers the rest: a connection resets the
 * backoff and starts the 11000 messages, a break or an error schedules a restart. stopPush and
 * destory drop the streamer, and since nothing here makes a second one, startPush, restartPush and
 * becameActive no longer reach a stream after that.
 */
#include "LQPushStreamView.h"

#include "Font.h"
#include "LQAlertView.h"
#include "LQLiveHttpHelper.h"
#include "LQLivePictureView.h"
#include "LQSocketBarHelper.h"
#include "Log.h"
#include "UrlPolicy.h"
#include "ViewAnimation.h"

namespace
{
constexpr int kBeautyLevel = 4;
constexpr double kKeyFrameIntervalSec = 5.0;
constexpr qint64 kPushSuccessIntervalMs = 1000;
constexpr qint64 kBreakRestartMs = 5000;
constexpr qreal kCountdownSide = 250;
constexpr qreal kCountdownLift = 80;
constexpr int kCountdownFontPt = 180;
constexpr qreal kCountdownStepSec = 1.0;
} // namespace

using media::StreamPublisher;

LQPushStreamView::LQPushStreamView(const QRectF &frame)
    : ui::View(frame)
    , m_preview(std::make_shared<LQLivePictureView>(bounds()))
{
    addSubview(m_preview);
    makeStreamer();
    m_observer.observe(QStringLiteral("11000"), [this](const LQNotification &) { stopTimer(); });
}

LQPushStreamView::~LQPushStreamView()
{
    destory();
}

void LQPushStreamView::makeStreamer()
{
    gpuStreamerKit = std::make_unique<StreamPublisher>();
    gpuStreamerKit->setBeautyLevel(kBeautyLevel);
    gpuStreamerKit->setEvents({
        .stateChanged
        = [this](StreamPublisher::State s, int code) { onStreamStateChange(s, code); },
        .netEvent = [this](media::NetEvent e) { onNetStateEvent(e); },
        .log = [this](const QString &line) { logString += line + QLatin1Char('\n'); },
        .previewReady =
            [this] {
                // unique_ptr::reset clears the pointer before it destroys the streamer, so a
                // picture reported during the teardown would find null here.
                if (gpuStreamerKit)
                    m_preview->setImage(ui::Image(gpuStreamerKit->previewPicture()));
            },
    });
}

media::PublishSettings LQPushStreamView::settingsFor(const LQStreamModel &model)
{
    media::PublishSettings s;
    s.audioKbps = LQStreamModel::number(model.abr);
    s.adaptive = model.isDynamicBitrate();
    s.videoKbps = LQStreamModel::number(model.vbr);
    s.maxVideoKbps = LQStreamModel::number(model.maxvbr);
    s.minVideoKbps = LQStreamModel::number(model.minvbr);
    s.fps = LQStreamModel::number(model.fr);
    s.keyFrameIntervalSec = kKeyFrameIntervalSec;
    const QSize size = LQStreamModel::videoSizeForCode(model.resolution);
    s.width = size.width();
    s.height = size.height();
    switch (LQStreamModel::encoderForCode(model.encode)) {
    case LQStreamModel::Encoder::Hardware:
        s.encoder = media::PublishSettings::Encoder::Hardware;
        break;
    case LQStreamModel::Encoder::Software:
        s.encoder = media::PublishSettings::Encoder::Software;
        break;
    case LQStreamModel::Encoder::Auto:
        s.encoder = media::PublishSettings::Encoder::Auto;
        break;
    }
    return s;
}

void LQPushStreamView::enablePreview()
{
    if (gpuStreamerKit)
        gpuStreamerKit->startPreview();
}

// Call it before startPush, which does nothing without a model. The settings are worked out here,
// so a bitrate or size changed in the model later does not reach the streamer until this runs
// again; the url is read afresh at each start. A null model blocks later starts and restarts.
void LQPushStreamView::setPushStreamModel(std::shared_ptr<LQStreamModel> model)
{
    pushStreamModel = std::move(model);
    if (gpuStreamerKit && pushStreamModel)
        gpuStreamerKit->setSettings(settingsFor(*pushStreamModel));
    LQLog(QStringLiteral("sdk version:%1").arg(StreamPublisher::version()));
}

void LQPushStreamView::startPush()
{
    if (!gpuStreamerKit || !pushStreamModel)
        return;
    gpuStreamerKit->startStream(pushStreamModel->url);
    // The stream is already starting while the digits run; the countdown does not delay it. The
    // flag limits it to the first start, so a later startPush shows no digits.
    if (isFisrtPush) {
        isFisrtPush = false;
        playCountdown();
    }
}

// Drops a restart that is still waiting, so a call from becameActive or the break timer is not
// followed by a second one that cuts the new stream.
void LQPushStreamView::restartPush()
{
    m_restart.cancel();
    if (gpuStreamerKit && pushStreamModel) {
        gpuStreamerKit->stopStream();
        gpuStreamerKit->startStream(pushStreamModel->url);
    }
}

// Takes the next pause from the backoff, so it should run once per failure. A pause of 0 restarts
// at once, inside the streamer's event, without going through the run loop.
void LQPushStreamView::scheduleRestart()
{
    const qint64 delayMs = m_backoff.nextDelayMs();
    if (delayMs == 0)
        restartPush();
    else
        m_restart = platform::RunLoop::main().after(delayMs, [this] { restartPush(); });
}

// Ends the broadcast and hands over its log. The restart timers go first so that neither fires
// afterwards. The log is taken after stopStream, so lines written while stopping are in it, and
// exchange empties logString, so a second call does not upload the same lines again.
void LQPushStreamView::stopPush()
{
    retryTime = 0;
    m_restart.cancel();
    m_breakRestart.cancel();
    if (gpuStreamerKit) {
        gpuStreamerKit->stopStream();
        gpuStreamerKit->stopPreview();
    }
    isSentPushSuccessed = false;
    // The publish address is signed: no address in the log keeps its query.
    const QByteArray log
        = media::UrlPolicy::redactText(std::exchange(logString, QString())).toUtf8();
    if (!log.isEmpty()) {
        if (m_logUpload)
            m_logUpload(log);
        else
            LQLiveHttpHelper::pushStateStaticsWithData(log, {}, {});
    }
    gpuStreamerKit.reset();
    m_observer.removeAll();
    stopTimer();
}

// Unlike stopPush it uploads no log, and it also takes the view off its parent. The destructor
// calls it too, possibly after stopPush, so the streamer calls are behind a null check.
void LQPushStreamView::destory()
{
    retryTime = 0;
    m_restart.cancel();
    m_breakRestart.cancel();
    if (gpuStreamerKit) {
        gpuStreamerKit->stopStream();
        gpuStreamerKit->stopPreview();
    }
    removeFromSuperview();
    gpuStreamerKit.reset();
    m_observer.removeAll();
    // Left running, 11000 would go out every second for good.
    stopTimer();
}

void LQPushStreamView::rotateCamera()
{
    if (gpuStreamerKit) {
        auto &video = gpuStreamerKit->video();
        video.setPosition(video.position() == media::VideoSource::Position::Front
                ? media::VideoSource::Position::Back
                : media::VideoSource::Position::Front);
    }
    // flashOnOff refuses to change the flag on the front camera, so one left true here could not
    // be cleared until the next switch back.
    isTorchOn = false;
}

void LQPushStreamView::flashOnOff()
{
    if (!gpuStreamerKit)
        return;
    if (gpuStreamerKit->video().position() == media::VideoSource::Position::Front) {
        LQAlertView::showAlertWithTitle(
            QString(), QStringLiteral("请先切换后置相机"), QStringLiteral("知道了"), {}, {});
        return;
    }
    // No camera here has a torch; the flag still follows the menu.
    isTorchOn = !isTorchOn;
}

void LQPushStreamView::sendPushSuccessMessage()
{
    isSentPushSuccessed = true;
    LQSocketBarHelper::socketStreamPushSuccessedWithvdoid(
        pushStreamModel ? pushStreamModel->vdoid : QString(), m_livingType);
}

void LQPushStreamView::stopTimer()
{
    pushSuccessTimer.cancel();
}

// Only the camera feed stops; the stream and its timers are left as they are. becameActive turns
// the feed on again before it restarts the stream.
void LQPushStreamView::willResignned()
{
    if (gpuStreamerKit)
        gpuStreamerKit->video().setFeeding(false);
}

void LQPushStreamView::becameActive()
{
    if (!gpuStreamerKit)
        return;
    gpuStreamerKit->video().setFeeding(true);
    gpuStreamerKit->setBeautyLevel(kBeautyLevel);
    enablePreview();
    restartPush();
}

void LQPushStreamView::onStreamStateChange(StreamPublisher::State state, int errorCode)
{
    switch (state) {
    case StreamPublisher::State::Idle:
        break;
    case StreamPublisher::State::Connecting:
        LQLog(QStringLiteral("正在连接..."));
        LQSocketBarHelper::socketSendLiveStatu(QStringLiteral("0"));
        break;
    case StreamPublisher::State::Connected:
        // Two checks keep a reconnect from announcing twice: active() covers a timer still
        // running, isSentPushSuccessed one that has sent its message and was then stopped.
        // stopPush clears the flag.
        if (!isSentPushSuccessed && !pushSuccessTimer.active())
            pushSuccessTimer = platform::RunLoop::main().every(
                kPushSuccessIntervalMs, [this] { sendPushSuccessMessage(); });
        LQLog(QStringLiteral("连接成功,开始直播!"));
        retryTime = 0;
        // Only a connection resets the pauses, so failures in a row go on lengthening them. The
        // waiting break restart is no longer needed either.
        m_backoff.reset();
        m_breakRestart.cancel();
        LQSocketBarHelper::socketSendLiveStatu(QStringLiteral("0"));
        break;
    case StreamPublisher::State::Disconnecting:
        LQLog(QStringLiteral("************ 连接中断 **************"));
        scheduleRestart();
        break;
    case StreamPublisher::State::Error:
        LQLog(QStringLiteral("************ 连接错误 **************"));
        scheduleRestart();
        onStreamError(errorCode);
        break;
    }
}

// Codes without a case fall to the default with their number, so 16 gives "error: 16".
QString LQPushStreamView::errorName(int code)
{
    switch (code) {
    case 3:
        return QStringLiteral("Selected Codec not supported \n in this version");
    case 4:
        return QStringLiteral("Connecting error, pls check host url \nor network");
    case 5:
        return QStringLiteral("Connection break");
    case 6:
        return QStringLiteral("error: NonExistDomain");
    case 7:
        return QStringLiteral("error: NonExistApplication");
    case 8:
        return QStringLiteral("error: AlreadyExistStreamName");
    case 9:
        return QStringLiteral("error: ForbiddenByBlacklist");
    case 10:
        return QStringLiteral("error: InternalError");
    case 11:
        return QStringLiteral("error: URLExpired");
    case 12:
        return QStringLiteral("error: SignatureDoesNotMatch");
    case 13:
        return QStringLiteral("error: InvalidAccessKeyId");
    case 14:
        return QStringLiteral("error: BadParams");
    case 15:
        return QStringLiteral("error: ForbiddenByRegion");
    case 17:
        return QStringLiteral("error: No input sample");
    default:
        return QStringLiteral("error: %1").arg(code);
    }
}

void LQPushStreamView::onStreamError(int code)
{
    LQLog(QStringLiteral("Pusher错误 ------> %1").arg(errorName(code)));
    LQLog(QStringLiteral("Pusher错误 ------> onErr: %1").arg(code));
    if (code != StreamPublisher::ConnectionBreak)
        return;
    // A second restart a while later, unless the stream is back by then.
    m_breakRestart = platform::RunLoop::main().after(kBreakRestartMs, [this] {
        // Only Connected counts as back: a stream still connecting after the 5 seconds is stopped
        // and started anew.
        if (gpuStreamerKit && gpuStreamerKit->state() != StreamPublisher::State::Connected)
            restartPush();
    });
}

void LQPushStreamView::onNetStateEvent(media::NetEvent event)
{
    switch (event) {
    case media::NetEvent::BadNetwork:
        LQLog(QStringLiteral("bad network"));
        break;
    case media::NetEvent::BitrateRaising:
        LQLog(QStringLiteral("bitrate raising"));
        break;
    case media::NetEvent::BitrateDropping:
        LQLog(QStringLiteral("bitrate dropping"));
        break;
    case media::NetEvent::None:
        break;
    }
}

void LQPushStreamView::playCountdown()
{
    const QRectF screen = bounds();
    m_countdown = std::make_shared<ui::Label>(QRectF(0, 0, kCountdownSide, kCountdownSide));
    m_countdown->setCenter(QPointF(screen.width() / 2, screen.height() / 2 - kCountdownLift));
    m_countdown->setTextAlignment(Qt::AlignCenter);
    m_countdown->setTextColor(Qt::white);
    m_countdown->setFont(ui::Font::system(kCountdownFontPt));
    addSubview(m_countdown);
    // Each pending animation holds the next step; the step holds only itself
    // weakly, so a countdown cut short (label or animation gone) frees itself.
    auto step = std::make_shared<std::function<void(int)>>();
    std::weak_ptr<ui::Label> weakLabel = m_countdown;
    std::weak_ptr<std::function<void(int)>> weakStep = step;
    *step = [weakLabel, weakStep](int n) {
        auto label = weakLabel.lock();
        auto self = weakStep.lock();
        if (!label || !self)
            return;
        if (n == 0) {
            label->removeFromSuperview();
            return;
        }
        // The start state is set outside the animation and the end state inside it, so each digit
        // goes from 0.2 to full opacity while shrinking to half size. Without the transform reset
        // the second digit would already start at half size. The calls run 3, 2, 1, 0: three
        // digits of one second each, then the label is removed.
        label->setAlpha(0.2);
        label->setTransform(QTransform());
        label->setText(QString::number(n));
        ui::ViewAnimation::animate(
            kCountdownStepSec,
            [label] {
                label->setTransform(QTransform::fromScale(0.5, 0.5));
                label->setAlpha(1.0);
            },
            [self, n](bool) { (*self)(n - 1); });
    };
    (*step)(3);
}
