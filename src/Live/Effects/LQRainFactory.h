#pragma once

#include "AnimationGroup.h"
#include "ImageView.h"

#include "LQEffectRandom.h"

#include <memory>
#include <vector>

using LQRainRandom = LQEffectRandom;

// A rain of small images falling over a view. Everything is built when the
// factory is made (container, drops, columns, animations); a start only
// attaches the prepared groups, so every start replays the same drops on the
// same paths. The drops use the columns in passes, each pass one row higher.
class LQRainFactory
{
public:
    virtual ~LQRainFactory();
    LQRainFactory(const LQRainFactory &) = delete;
    LQRainFactory &operator=(const LQRainFactory &) = delete;

    virtual void startRain();
    // Every drop jumps back to its resting frame.
    void stopRain();
    bool isRaining() const;

    // The container of every drop; the owner may fade or hide the whole rain.
    const ui::View::Ptr &pastedView() const { return m_pastedView; }
    const std::vector<std::shared_ptr<ui::ImageView>> &heartImages() const { return m_heartImages; }
    const std::vector<std::shared_ptr<ui::AnimationGroup>> &flowAnimates() const
    {
        return m_flowAnimates;
    }
    // Columns of the current pass still free, and those already used.
    const std::vector<qreal> &pathXs() const { return m_pathXs; }
    const std::vector<qreal> &reusePathXs() const { return m_reusePathXs; }

    // What sets the two rains apart.
    struct Style {
        int dropCount = 0;
        int sideMinPt = 0;
        int sideRangePt = 0; // side = min + r % range
        qreal rowStepExtraPt = 0; // a row is side + this higher
        bool randomHeight = false; // flowers also start up to 87 pt higher
    };

    static constexpr qreal kRestTopPt = -50;
    static constexpr qreal kFallBelowPt = 30;

protected:
    LQRainFactory(Style style, LQRainRandom random);
    // Derived constructors call this once their own fields are set.
    void makeImageView(ui::View::Ptr container);

    quint32 nextBelow(quint32 n) { return effectDrawBelow(m_random, n); }

    virtual ui::Image dropImage() = 0;
    // The whole seconds a drop falls through the screen's height.
    virtual qreal fallFactorSec() const = 0;
    // Animations played beside the fall (the hearts fade and grow).
    virtual void addExtras(std::vector<std::shared_ptr<ui::Animation>> &, qreal /*pathY*/) { }

private:
    std::shared_ptr<ui::AnimationGroup> makeFlowPathAnimate();
    void makePathXs();
    qreal takeColumn();
    static qreal takeFrom(std::vector<qreal> &list, quint32 index);

    Style m_style;
    LQRainRandom m_random;
    ui::View::Ptr m_pastedView;
    std::vector<std::shared_ptr<ui::ImageView>> m_heartImages;
    std::vector<std::shared_ptr<ui::AnimationGroup>> m_flowAnimates;
    std::vector<qreal> m_pathXs;
    std::vector<qreal> m_reusePathXs;
    bool m_columnsMade = false;
    bool m_isReuse = true;
    qreal m_countX = 0;
    qreal m_pathX = 0;
    qreal m_pathY = 0;
    qreal m_imageWidth = 0;
};
