#pragma once

#include "N_LQLiveProgressActivityModel.h"
#include "RunLoop.h"
#include "View.h"

#include <functional>
#include <memory>

namespace ui
{
class ImageView;
class Label;
class ShapeLayer;
} // namespace ui
class N_LQRedPacketView;

// The room's progress ring: an icon inside a ring that fills clockwise from
// the top with the room's points, the missing points under it, and once
// full a slogan in their place and a red bag laid over the room overlay.
// All sizes follow the view's width.
class N_LQLiveProgressActivityView : public ui::View
{
public:
    static constexpr qreal kDefaultLineWidth = 3;
    static constexpr qint64 kDefaultBagSec = 300;
    static inline const QString kRemainFormat = QStringLiteral("还差%1");
    static inline const QString kTipFormat = QStringLiteral("能量未满，还差%1积分才可召唤");
    static inline const QString kSloganImage
        = QStringLiteral("live_activity_redpacket_icon_slogan");

    explicit N_LQLiveProgressActivityView(
        const QRectF &frame, qreal progressLineWidth = kDefaultLineWidth);
    ~N_LQLiveProgressActivityView() override;

    // The fill rate, clamped to 0..1; the ring's mask is rebuilt here only.
    void setProgress(double rate);
    double progress() const { return m_progress; }
    // A reply's state (none clears the ring); tip: toast the missing points.
    void setupProgressActivityWithModel(
        std::shared_ptr<N_LQLiveProgressActivityModel> model, bool shouldShowTip);
    // A pushed state: only the counters change.
    void updateWithModel(const std::shared_ptr<N_LQLiveProgressActivityModel> &model);
    void setupRemainCount(const QString &count);
    void setupTipsContent(const QString &text);
    void setRedpacketImageHidden(bool hidden);
    void showRedPacketWithRepeat(bool repeat);
    void atRedPacketTimeOut();
    void cleanProgressActivity();
    void cleanRedPacketView();
    void onTapProgressActivityView();

    std::function<void()> clickHandler;
    std::function<void()> redPacketTimeOutHander;
    // Where bags are laid (the room overlay), held weakly.
    void setRedPacketBGView(std::weak_ptr<ui::View> view) { m_redPacketBGView = std::move(view); }

    const std::shared_ptr<N_LQLiveProgressActivityModel> &model() const { return m_model; }
    N_LQRedPacketView *redPacketView() const { return m_redPacketView.get(); }
    bool hasRedPacketTimer() const { return m_timer.active(); }
    qint64 redPacketTimerMs() const { return m_timerMs; }
    ui::ShapeLayer &progressLayer() const { return *m_progressLayer; }
    ui::ImageView &roundImageView() const { return *m_roundImageView; }
    ui::Label &tipLabel() const { return *m_tipLabel; }
    ui::ImageView &redPacketImageView() const { return *m_redPacketImageView; }

private:
    void initUI();
    void showFilling(bool shouldShowTip);
    void showFull(bool repeat);

    qreal m_progressLineWidth;
    double m_progress = 0;
    std::shared_ptr<ui::ShapeLayer> m_progressLayer;
    std::shared_ptr<ui::ImageView> m_roundImageView;
    std::shared_ptr<ui::Label> m_tipLabel;
    std::shared_ptr<ui::ImageView> m_redPacketImageView;
    std::shared_ptr<N_LQLiveProgressActivityModel> m_model;
    std::shared_ptr<N_LQRedPacketView> m_redPacketView;
    std::weak_ptr<ui::View> m_redPacketBGView;
    platform::TimerHandle m_timer;
    qint64 m_timerMs = 0;
};
