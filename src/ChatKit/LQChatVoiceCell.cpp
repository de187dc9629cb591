/*
 * Shows a voice message as a bubble with a play button, a moving wave and its length, and plays it
 * through the one shared player. Setting up a message starts fetching its sound, and a tap plays
 * it, waits and retries if no path has arrived, or fetches again if the file is gone. The play
 * button's selected state is the cell's record of whether it is playing. Cells silence one another
 * by a stop notification sent before each start. Late download answers are told apart by a guard
 * object that each set-up replaces.
 */
#include "LQChatVoiceCell.h"

#include "Button.h"
#include "Font.h"
#include "ImageView.h"
#include "LQButton.h"
#include "LQColor.h"
#include "LQDialogView.h"
#include "LQNotificationCenter.h"
#include "LQSingleChatHttpRequest.h"
#include "Label.h"
#include "Log.h"
#include "Screen.h"
#include "TapGestureRecognizer.h"
#include "VoicePlayer.h"
#include "VoiceRecorder.h"

#include <QDir>
#include <QFileInfo>

namespace
{

constexpr qreal kBubbleMargin = 5;
constexpr qreal kButtonSize = 30;
constexpr int kWaveFrames = 4;

void logLine(int line, const QString &text)
{
    LQLog(QStringLiteral("%1->Line:%2\n%3").arg(QLatin1String(Q_FUNC_INFO)).arg(line).arg(text));
}

} // namespace

LQChatVoiceCell::LQChatVoiceCell(const QString &reuseIdentifier)
    : LQChatBaseCell(reuseIdentifier)
{
    m_background = std::make_shared<ui::ImageView>();
    m_background->setUserInteractionEnabled(true);
    // The whole bubble is a tap target that does the same as the button, which is small.
    m_background->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>(
        [this](ui::GestureRecognizer &) { onClickPlayButton(); }));
    contentView().addSubview(m_background);
    m_playButton = ui::Button::create(ui::Button::Type::Custom);
    m_playButton->addTarget(
        ui::Control::TouchUpInside, [this](ui::Control &) { onClickPlayButton(); });
    m_background->addSubview(m_playButton);
    m_wave = std::make_shared<ui::ImageView>(QRectF(40, 5, 100, 40));
    m_wave->setContentMode(ui::ContentMode::ScaleAspectFit);
    m_background->addSubview(m_wave);
    m_timeLabel = std::make_shared<ui::Label>();
    m_timeLabel->setFont(ui::Font::system(14));
    m_background->addSubview(m_timeLabel);
    // The action captures this cell, so the destructor has to remove the observer.
    LQNotificationCenter::addNotificationWithObserver(
        this, kVoiceStopNotification, [this](const LQNotification &) { endPlaying(); });
}

LQChatVoiceCell::~LQChatVoiceCell()
{
    LQNotificationCenter::removeNotificationWithObserver(this);
    // A cell that is not playing leaves the shared player alone, as another cell may be using it.
    if (isPlaying())
        media::VoicePlayer::shared().stop();
}

bool LQChatVoiceCell::isLocalPathKey(const QString &objkey)
{
    return objkey.startsWith(QLatin1Char('/'));
}

// Accepts a path only if the file exists inside the recorder's folder. Both paths are made
// canonical first, so links and ".." are resolved, and a missing file gives an empty path and is
// refused. The added "/" keeps a neighbour such as "/a/voice2/x" from passing for "/a/voice".
std::optional<QString> LQChatVoiceCell::ownLocalVoicePath(const QString &objkey)
{
    if (!isLocalPathKey(objkey))
        return std::nullopt;
    const QString folder = QFileInfo(media::VoiceRecorder::voiceFolder()).canonicalFilePath();
    const QString file = QFileInfo(objkey).canonicalFilePath();
    if (folder.isEmpty() || file.isEmpty() || !file.startsWith(folder + QLatin1Char('/')))
        return std::nullopt;
    return file;
}

void LQChatVoiceCell::setupCellWithSingleChatModel(std::shared_ptr<LQSingleChatMessageModel> model)
{
    // Must come before m_path is cleared, because endPlaying compares that path with the player's
    // to know whether the sound is its own.
    endPlaying();
    m_retry.cancel();
    m_path.clear();
    m_trytime = 0;
    m_guard = std::make_shared<int>(0); // late answers for the last message are dropped
    LQChatBaseCell::setupCellWithSingleChatModel(model);
    // Fetches ahead so that the first tap can usually play at once. A failure is ignored here; the
    // tap will try again.
    download([](bool) {});
    setupSide();
    installGifImage();
    // A length that is not a whole number becomes 0 for the timer, while the label still shows the
    // text as it came.
    m_duration = model ? model->duration.toInt() : 0;
    m_timeLabel->setText((model ? model->duration : QString()) + QLatin1Char('"'));
}

// Calls then with the outcome, and sets m_path before reporting success. Without a model, or for
// an own local recording, it answers before returning; a download whose guard has expired does not
// answer at all.
void LQChatVoiceCell::download(std::function<void(bool ok)> then)
{
    if (!singelChatModel)
        return then(false);
    const QString key = singelChatModel->objkey;
    // An own message still uploading plays from its recording.
    if (side == 1 && isLocalPathKey(key)) {
        if (const auto local = ownLocalVoicePath(key)) {
            m_path = *local;
            return then(true);
        }
        logLine(__LINE__, QStringLiteral("语音下载出错"));
        return then(false);
    }
    // The guard expires when a new message is set up or the cell is destroyed, so it must be
    // tested before this is used in an answer.
    const std::weak_ptr<int> guard = m_guard;
    LQSingleChatHttpRequest::downloadWithVoiceKey(
        key, singelChatModel->md5,
        [this, guard, then](const QString &path) {
            if (guard.expired())
                return;
            m_path = path;
            then(true);
        },
        [guard, then] {
            if (guard.expired())
                return;
            logLine(__LINE__, QStringLiteral("语音下载出错"));
            then(false);
        });
}

bool LQChatVoiceCell::isPlaying() const
{
    return m_playButton->isSelected();
}

// The one entry for taps and for finished retries. It stops a playing cell, and otherwise goes by
// the state of m_path: empty, pointing to a file with content, or pointing to a file that is
// missing or empty.
void LQChatVoiceCell::onClickPlayButton()
{
    if (isPlaying()) {
        timerForPlayBtn();
        return;
    }
    if (m_path.isEmpty()) {
        // Gives the fetch begun by the set-up some time to finish before a new one is started. A
        // set-up for another message cancels this timer.
        m_retry = platform::RunLoop::main().after(kRetryDelayMs, [this] { playVoiceWithDelay(); });
        return;
    }
    // The size of a file that does not exist is 0, so this also tests that it is there.
    if (QFileInfo(m_path).size() > 0) {
        play();
        return;
    }
    // The file went away: fetch it again, without counting.
    download([this](bool ok) {
        if (ok)
            onClickPlayButton();
    });
}

void LQChatVoiceCell::play()
{
    m_trytime = 0;
    // Reaches this cell too, so it has to come before the selection and the wave are switched on;
    // sent later, it would end the playback just begun.
    LQNotificationCenter::sendNotificationWithName(kVoiceStopNotification);
    m_playButton->setSelected(true);
    m_wave->startAnimating();
    media::VoicePlayer::shared().play(m_path, {});
    // The end is taken from the message's stated length: 7 seconds give 7000 ms. The cast comes
    // before the product so that a large length does not overflow an int.
    m_timer
        = platform::RunLoop::main().after(qint64(m_duration) * 1000, [this] { timerForPlayBtn(); });
}

// Fetches up to kMaxTries times in a row and then tells the user. The count returns to 0 on giving
// up and on success, so the next tap has all its tries again.
void LQChatVoiceCell::playVoiceWithDelay()
{
    if (m_trytime >= kMaxTries) {
        m_trytime = 0;
        LQDialogView::showDialog(QStringLiteral("语音播放失败"));
        return;
    }
    logLine(__LINE__, QStringLiteral("语音播放重试 %1 次").arg(m_trytime));
    ++m_trytime;
    download([this](bool ok) {
        if (ok) {
            onClickPlayButton();
            m_trytime = 0;
        } else {
            // Tries again at once, without the delay of the first. When download answers before
            // returning, these calls nest, and kMaxTries limits how deep.
            playVoiceWithDelay();
        }
    });
}

void LQChatVoiceCell::timerForPlayBtn()
{
    endPlaying();
}

void LQChatVoiceCell::endPlaying()
{
    // Has to be read before the button is deselected below, since that state is what isPlaying
    // looks at.
    const bool wasPlaying = isPlaying();
    m_timer.cancel();
    m_playButton->setSelected(false);
    m_wave->stopAnimating();
    auto &player = media::VoicePlayer::shared();
    // The player is shared: it is stopped only if this cell was playing and the player still holds
    // this cell's path, so another cell's sound goes on.
    if (wasPlaying && player.path() == m_path)
        player.stop();
}

// Side 1 is the user's own: the bubble sits at the right with the button at its left end and the
// time at its right. For the other side the arrangement is mirrored.
void LQChatVoiceCell::setupSide()
{
    const bool own = side == 1;
    const qreal screenWidth = ui::Screen::main().bounds().width();
    m_background->setFrame(
        QRectF(own ? screenWidth - kBubbleSize.width() - kBubbleMargin : kBubbleMargin,
            kBubbleMargin, kBubbleSize.width(), kBubbleSize.height()));
    const ui::Image bubble = ui::Image::named(
        own ? QStringLiteral("icon_text_bg_self_right") : QStringLiteral("message_bg_other"));
    const QSizeF size = bubble.size();
    // A quarter of the picture at each edge stays unstretched: one of 60 by 40 keeps 15 at left
    // and right and 10 at top and bottom, so the corners hold their shape.
    const qreal v = size.height() / 4, h = size.width() / 4;
    m_background->setImage(bubble.resizableImage({ v, h, v, h }));
    m_playButton->setFrame(QRectF(own ? 10 : 140, 10, kButtonSize, kButtonSize));
    const QString tone = own ? QStringLiteral("white") : QStringLiteral("orange");
    m_playButton->setImage(
        ui::Image::named(QStringLiteral("icon_play_") + tone), ui::Control::Normal);
    m_playButton->setImage(
        ui::Image::named(QStringLiteral("icon_voice_stop_") + tone), ui::Control::Selected);
    m_timeLabel->setFrame(QRectF(own ? 140 : 25, 10, 30, 30));
    m_timeLabel->setTextColor(
        own ? QColor(Qt::white) : LQColor::colorWithHex(QStringLiteral("#212223")));
}

void LQChatVoiceCell::installGifImage()
{
    const QString format = side == 1 ? QStringLiteral("voice_gif_right_%1.tiff")
                                     : QStringLiteral("voice_gif_left_%1.tiff");
    QList<ui::Image> frames;
    for (int i = 1; i <= kWaveFrames; ++i)
        frames << ui::Image::named(format.arg(i));
    m_wave->setAnimationImages(frames);
    m_wave->setAnimationDurationMs(kWaveCycleMs);
    // The first frame is the still picture shown while the wave is not moving; value(0) gives an
    // empty image rather than failing on an empty list.
    m_wave->setImage(frames.value(0));
}

void LQChatVoiceCell::setIsFail(bool fail)
{
    LQChatBaseCell::setIsFail(fail);
    if (!fail)
        return;
    const QRectF bubble = m_background->frame();
    // The mark goes on the inner side of the bubble: an own bubble starting at 200 has it at 180,
    // another's ending at 205 has it at 210.
    const qreal x = side == 1 ? bubble.x() - 20 : bubble.right() + 5;
    failedTip().setFrame(QRectF(x, bubble.height() - kFailMarkSize, kFailMarkSize, kFailMarkSize));
}

void LQChatVoiceCell::onClickFailTipButton()
{
    LQChatBaseCell::onClickFailTipButton();
    if (!delegate)
        return;
    // The delegate may answer with no value, which leaves the failed state as it is.
    if (const std::optional<bool> fail = delegate->cellDidClickVoiceIsFailBtn(*this))
        setIsFail(*fail);
}
