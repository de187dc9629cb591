#pragma once

#include "LQBaseViewController.h"
#include "RunLoop.h"

class LQSegmentControlView;

// A developer screen: the segment control on its own; a fifth item joins it
// two seconds after the screen loads. No menu leads here; the tour pushes it.
class LQTestViewController : public LQBaseViewController
{
public:
    static constexpr qint64 kAppendMs = 2000;

    LQTestViewController();
    ~LQTestViewController() override;

    LQSegmentControlView &segmentView() const { return *m_segmentView; }
    // Pushes the vehicle garage.
    void onButtonClickAction();

protected:
    void viewDidLoad() override;

private:
    std::shared_ptr<LQSegmentControlView> m_segmentView;
    platform::TimerHandle m_append;
};
