/*
 * Scrolls a shared broadcast message across a clipped label, one at a time. Setting a non-null
 * next text requests a scroll, which stops the running one, puts the broadcast on the label and,
 * after a short delay, hands the animation to the layer animator. When it starts, the label
 * switches to the next text and the shared message is set to null; that null is how the end of a
 * scroll tells whether another broadcast waits. The broadcast must therefore be filled in before
 * the text is set.
 */
#include "LQAnimatedLabel.h"

#include "BasicAnimation.h"
#include "Font.h"
#include "LQVevOzevBroadcastModel.h"
#include "Label.h"
#include "LayerAnimator.h"
#include "Log.h"
#include "TimingFunction.h"
#include "UserText.h"

namespace
{
const QColor kAnimatedLabelBlue(0, 122, 255);
} // namespace

LQAnimatedLabel::LQAnimatedLabel(const QRectF &frame)
    : ui::View(frame)
{
    m_textLabel = std::make_shared<ui::Label>(QRectF(0, 0, 100, 100));
    m_textLabel->setBackgroundColor(Qt::transparent);
    m_textLabel->setTag(kTextLabelTag);
    addSubview(m_textLabel);
    setBackgroundColor(Qt::transparent);
    setClipsToBounds(true);
}

LQAnimatedLabel::~LQAnimatedLabel()
{
    m_animation.reset(); // the stopped scroll reports to no one
    ui::LayerAnimator::shared().removeAll(*m_textLabel);
}

QString LQAnimatedLabel::broadcastLine()
{
    const auto &broadcast = LQVevOzevBroadcastModel::shareBroadcast();
    // Both values go into one arg call, so a "%2" inside a user name is not replaced.
    return QStringLiteral("%1：%2").arg(ui::UserText::name(broadcast.userName), broadcast.message);
}

void LQAnimatedLabel::setNextText(const QString &text)
{
    m_nextText = text;
    if (!text.isNull())
        setIsBegin(true);
}

void LQAnimatedLabel::setIsBegin(bool begin)
{
    m_isBegin = begin;
    scrollRequested();
}

void LQAnimatedLabel::setSpeed(qreal secondsPerCharacter)
{
    m_speed = secondsPerCharacter;
    // Only a scroll still in its start delay takes the new speed; at 0.2 seconds a character, 20
    // characters take 4 seconds.
    if (m_animation && !m_animationAdded)
        m_animation->durationSec = m_speed * m_textLabel->text().size();
}

void LQAnimatedLabel::setFirstText(const QString &text)
{
    m_textLabel->setText(text);
}

void LQAnimatedLabel::setTextColor(const QColor &color)
{
    m_textLabel->setTextColor(color);
}

void LQAnimatedLabel::setFont(quint64 pointSize)
{
    m_textLabel->setFont(ui::Font::system(qreal(pointSize)));
}

void LQAnimatedLabel::scrollRequested()
{
    if (LQVevOzevBroadcastModel::shareBroadcast().message.isNull())
        return;
    m_animation.reset(); // the running scroll stops without reporting
    // The delayed start adds whatever m_animation holds when it fires, so an old timer left
    // running would start the new scroll early.
    m_addTimer.cancel();
    ui::LayerAnimator::shared().removeAll(*m_textLabel);
    // Called directly to clear the label; the message is not null here, so animateFinishBlock
    // stays silent between two scrolls.
    animationDidStop(true);
    addAnimateWithText(broadcastLine());
}

void LQAnimatedLabel::addAnimateWithText(const QString &text)
{
    m_textLabel->setText(text);
    m_textLabel->sizeToFit();
    m_textLabel->setBackgroundColor(kAnimatedLabelBlue);
    QRectF frame = m_textLabel->frame();
    frame.moveTop((bounds().height() - frame.height()) / 2);
    m_textLabel->setFrame(frame);

    auto scroll = std::make_shared<ui::BasicAnimation>(QStringLiteral("position.x"));
    // The end point moves with the text: a label 50 wider stops 50 further left.
    scroll->toValue = kEndX - frame.width();
    scroll->fillMode = ui::Animation::FillMode::Forwards;
    scroll->removedOnCompletion = false;
    scroll->durationSec = m_speed * m_textLabel->text().size();
    // Only the scroll on show reports: a replaced one stops unheard.
    const std::weak_ptr<ui::BasicAnimation> weakScroll = scroll;
    // The scroll owns these callbacks, so capturing it by shared pointer would keep it alive
    // through itself.
    scroll->didStart = [this, weakScroll] {
        if (weakScroll.lock() == m_animation)
            animationDidStart();
    };
    scroll->didStop = [this, weakScroll](bool finished) {
        if (weakScroll.lock() == m_animation)
            animationDidStop(finished);
    };
    m_animation = scroll;
    m_animationAdded = false;
    if (animateStartBlock)
        animateStartBlock();
    addSubview(m_textLabel);
    m_addTimer = platform::RunLoop::main().after(kStartDelayMs, [this] {
        m_animationAdded = true;
        ui::LayerAnimator::shared().add(*m_textLabel, m_animation);
    });
}

void LQAnimatedLabel::animationDidStart()
{
    LQLog(QStringLiteral("========>>>动画开始 position.x\ntext:%1").arg(m_nextText));
    m_textLabel->setText(m_nextText);
    // Null marks the broadcast as used; an empty string would still count as waiting.
    LQVevOzevBroadcastModel::shareBroadcast().message = QString();
    m_textLabel->sizeToFit();
    // This block runs twice for a scroll that starts: once when it is prepared and again here.
    if (animateStartBlock)
        animateStartBlock();
}

void LQAnimatedLabel::animationDidStop(bool)
{
    LQLog(QStringLiteral("========>>>动画结束 position.x\ntext:%1").arg(m_nextText));
    ui::LayerAnimator::shared().removeAll(*m_textLabel);
    m_textLabel->setText(QString());
    const bool waiting = !LQVevOzevBroadcastModel::shareBroadcast().message.isNull();
    if (waiting)
        m_textLabel->setText(broadcastLine());
    m_textLabel->sizeToFit();
    if (animateFinishBlock && !waiting)
        animateFinishBlock();
}
