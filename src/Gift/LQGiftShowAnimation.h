#pragma once

#include "ContentMode.h"
#include "Image.h"
#include "LQGiftAnimation.h"
#include "RunLoop.h"

#include <QList>

#include <functional>

namespace ui
{
class ImageView;
}

// What the full-screen shows (types 1 to 6) share: the sender strip added with
// the event, frame lists probed by name, step timers, and a removal that
// leaves nothing running. Every delayed piece of a show (a step, an animation
// completion, a rain's end) is wrapped by whileCurrent(), so that a removed or
// restarted show neither acts nor reports its end later.
class LQGiftShowAnimation : public LQGiftAnimation
{
public:
    using LQGiftAnimation::LQGiftAnimation;

    void setupAnimationModel(const LQGiftAnimationModel::Ptr &model) override;
    void startGiftAnimation() override;
    void removeGiftAnimation() override;

    // The images "<pattern>" with 1, 2, 3 ... in place of %1, up to the first
    // missing one.
    static QList<ui::Image> loadFrames(const QString &pattern);
    // A list's play time at the given pace.
    static qint64 durationMs(qsizetype frames, qreal framesPerSecond);
    // An image view filling the parent's bounds.
    static std::shared_ptr<ui::ImageView> addImageView(
        ui::View &parent, ui::ContentMode mode = ui::ContentMode::ScaleAspectFit);
    // Masks the view so that its lowest twentieth fades out.
    static void fadeLowerEdge(ui::View &band);
    // Takes every layer animation off the view and its subviews and stops
    // their frame sequences.
    static void stopTree(ui::View &view);

protected:
    // Wraps a callback so that it runs only while this run of the show is
    // current: not after a removal, nor after the next start.
    template <class F> auto whileCurrent(F fn)
    {
        return [weak = weak_from_this(), run = m_run, fn = std::move(fn)](auto &&...args) {
            auto self = weak.lock();
            if (self && static_cast<LQGiftShowAnimation *>(self.get())->m_run == run)
                fn(std::forward<decltype(args)>(args)...);
        };
    }
    // A one-shot step after seconds, kept in the timer (which a removal cancels).
    void schedule(platform::TimerHandle &timer, qreal seconds, std::function<void()> step);
    void reportEnd();
    // The show's own pending steps, cancelled by a removal.
    virtual void cancelSteps() { }

private:
    quint64 m_run = 0;
};
