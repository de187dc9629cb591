#pragma once

#include "N_LQLiveStaticActivityModel.h"
#include "RunLoop.h"
#include "View.h"

#include <functional>
#include <memory>

namespace ui
{
class ImageView;
}

// The room's current promotion in the activity corner: a picture that opens
// the activity's page when tapped and asks for the activity again after the
// reply's count-down. The container supplies both handlers.
class N_LQLiveStaticActivityView : public ui::View
{
public:
    // Shown when a shown activity names no picture of its own.
    static inline const QString kDefaultImage = QStringLiteral("live_activity_default");

    explicit N_LQLiveStaticActivityView(const QRectF &frame);

    // A reply's model; none (a failed request) hides the view.
    void setupWithModel(std::shared_ptr<N_LQLiveStaticActivityModel> model);
    // Hides the view and forgets the model; a running count-down goes on.
    void cleanActivityView();
    void actionTimeOut();
    void onClickStaticActivity();

    // Asks for the activity again (the count-down ended).
    std::function<void()> timeOutHandler;
    // Opens the page at the address.
    std::function<void(const QString &url)> clickHandler;

    ui::ImageView &activityImageView() const { return *m_activityImageView; }
    const std::shared_ptr<N_LQLiveStaticActivityModel> &model() const { return m_model; }
    bool isCountingDown() const { return m_timer.active(); }

private:
    std::shared_ptr<ui::ImageView> m_activityImageView;
    std::shared_ptr<N_LQLiveStaticActivityModel> m_model;
    platform::TimerHandle m_timer;
};
