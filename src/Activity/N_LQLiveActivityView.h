#pragma once

#include "N_LQLiveProgressActivityModel.h"
#include "View.h"

#include <QVariantMap>

#include <memory>

class N_LQLiveProgressActivityView;
class N_LQLiveStaticActivityView;

// The live room's activity corner: asks the service for the current room's
// activity and shows the static activity (its top 60 pt) and the progress
// ring (65 pt below its top), and applies the ring's pushed counters. One
// for the whole run, reused for every room; its two views, once made, are
// only hidden and shown.
class N_LQLiveActivityView : public ui::View
{
public:
    static constexpr qreal kStaticHeight = 60;
    static constexpr qreal kProgressTop = 65;
    static constexpr qreal kProgressHeight = 60;

    explicit N_LQLiveActivityView(const QRectF &frame);
    ~N_LQLiveActivityView() override;

    // Entering a room: both views cleared, then asked for without the tip.
    void loadActivityData();
    void reloadActivityDataShouldShowTip(bool shouldShowTip);
    // A pushed progress state (the "act" of a room's 10023).
    void updateProgressViewWithModel(const std::shared_ptr<N_LQLiveProgressActivityModel> &model);
    // Both views cleared and a bag on show taken away.
    void cleanActivity();
    // No only while that view exists and is hidden.
    bool hadStaticActivity() const;
    bool hadProgressActivity() const;
    void setupStaticActivityView();
    void setupProgressActivityView();

    // Opens an activity's page over the screen that holds this view, with
    // its share button; only an http(s) address with a host opens.
    void openActivityPage(const QString &url);

    N_LQLiveStaticActivityView *staticActivityView() const { return m_staticActivityView.get(); }
    N_LQLiveProgressActivityView *progressActivityView() const
    {
        return m_progressActivityView.get();
    }

protected:
    void didMoveToSuperview() override;

private:
    // A reply's or a failure's ring: processcode 0 or none clears it.
    void applyProgressReply(const QVariantMap &reply, bool shouldShowTip);

    std::shared_ptr<N_LQLiveStaticActivityView> m_staticActivityView;
    std::shared_ptr<N_LQLiveProgressActivityView> m_progressActivityView;
};
