#pragma once

#include "View.h"

#include <random>

// The hearts that rise over the room's bottom right corner, one per like or
// gift. Each heart is a bubble picture on a key-frame flight that removes
// itself at its end; the view itself draws nothing and takes no touch.
class LQLiveHeartsView : public ui::View {
public:
    static constexpr qreal kHeartSidePt = 25;
    static constexpr qreal kDurationSec = 7.0;
    static constexpr qreal kDurationRangeSec = 3.0;
    static constexpr qreal kDriftRangePt = 80;

    explicit LQLiveHeartsView(const QRectF &frame = {});

    // One heart from the launch point (20 pt from the right edge, 10 above the bottom).
    void launchHeart();
    int flyingCount() const { return int(subviews().size()); }
    QPointF launchPoint() const;

    View *hitTest(const QPointF &point, const ui::Event *event) override;

private:
    qreal uniform(qreal from, qreal to);

    std::mt19937 m_random{7};
};
