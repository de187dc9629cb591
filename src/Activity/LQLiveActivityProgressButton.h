#pragma once

#include "Button.h"

class LQActivityRingView;

// The activity button's progress: the activity ring as a button, with no
// model, timer or bag of its own.
class LQLiveActivityProgressButton : public ui::Button
{
public:
    LQLiveActivityProgressButton(const QRectF &frame, qreal progressLineWidth);

    LQActivityRingView &ring() const { return *m_ring; }

private:
    std::shared_ptr<LQActivityRingView> m_ring;
};
