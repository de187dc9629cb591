#pragma once

#include "AnimationTestSupport.h"
#include "ViewController.h"

namespace uitest
{

// Animations end at the first display frame past their duration.
inline constexpr qint64 kLastFrameMs = ui::DisplayLink::kFrameIntervalMs;

// A screen that writes its appearance calls down as "<name>.willAppear" etc.
class RecordingController : public ui::ViewController
{
public:
    RecordingController(QString name, QStringList &log)
        : m_name(std::move(name))
        , m_log(log)
    {
    }

protected:
    void viewDidLoad() override { m_log << m_name + ".didLoad"; }
    void viewWillAppear(bool) override { m_log << m_name + ".willAppear"; }
    void viewDidAppear(bool) override { m_log << m_name + ".didAppear"; }
    void viewWillDisappear(bool) override { m_log << m_name + ".willDisappear"; }
    void viewDidDisappear(bool) override { m_log << m_name + ".didDisappear"; }

private:
    QString m_name;
    QStringList &m_log;
};

// Drags one finger from a point by a distance in steps of one display tick.
inline void drag(ui::Window &window, const QPointF &from, const QPointF &by, int steps,
    const std::function<void(qint64)> &advance)
{
    window.touchDown(7, from);
    for (int i = 1; i <= steps; ++i) {
        advance(16);
        window.touchMove(7, from + by * (qreal(i) / steps));
    }
    advance(16);
    window.touchUp(7, from + by);
}

} // namespace uitest
