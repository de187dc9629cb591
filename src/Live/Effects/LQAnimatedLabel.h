#pragma once

#include "RunLoop.h"
#include "View.h"

#include <functional>

namespace ui
{
class BasicAnimation;
class Label;
} // namespace ui

// A one-line marquee of the rooms home's shared broadcast: a request (a next
// text, or any assignment of isBegin) shows the waiting line "name：message"
// and scrolls it sideways 2.0 s later, for `speed` seconds a character. The
// scroll consumes the broadcast's message. A request while a scroll runs
// stops it and prepares the new line at once.
class LQAnimatedLabel : public ui::View
{
public:
    static constexpr int kTextLabelTag = 12112;
    static constexpr qint64 kStartDelayMs = 2000;
    static constexpr qreal kEndX = 20;

    explicit LQAnimatedLabel(const QRectF &frame = {});
    ~LQAnimatedLabel() override;

    const QString &nextText() const { return m_nextText; }
    void setNextText(const QString &text);
    qreal speed() const { return m_speed; }
    void setSpeed(qreal secondsPerCharacter);
    bool isBegin() const { return m_isBegin; }
    void setIsBegin(bool begin);
    void setFirstText(const QString &text);
    void setTextColor(const QColor &color);
    void setFont(quint64 pointSize);

    void addAnimateWithText(const QString &text);
    void animationDidStart();
    void animationDidStop(bool finished);

    std::function<void()> animateStartBlock;
    std::function<void()> animateFinishBlock;

    ui::Label &textLabel() const { return *m_textLabel; }
    // The scroll prepared last; null before the first.
    const std::shared_ptr<ui::BasicAnimation> &animation() const { return m_animation; }

private:
    void scrollRequested();
    static QString broadcastLine();

    std::shared_ptr<ui::Label> m_textLabel;
    QString m_nextText;
    qreal m_speed = 0;
    bool m_isBegin = false;
    std::shared_ptr<ui::BasicAnimation> m_animation;
    bool m_animationAdded = false;
    platform::TimerHandle m_addTimer;
};
