#pragma once

#include "View.h"

namespace ui
{
class ImageView;
class Label;
} // namespace ui

// What a viewer sees while a room has no picture: entering the room, loading
// the stream, or the anchor's pause. The live screen keeps it below the
// player's view and hides that view to show the pause.
class LQLiveLoadingView : public ui::View
{
public:
    static const QString kEnteringText; // "正在进入包房..."
    static const QString kLoadingText; // "努力加载中..."
    static const QString kPauseText; // "主播暂停,马上回来"
    static constexpr int kFrameCount = 26;
    static constexpr qint64 kCycleMs = 350;

    // Starts in the entering state.
    explicit LQLiveLoadingView(const QRectF &frame = {});

    void showLiveEntering();
    void showLiveStreamLoading();
    void showLivePause();
    void hideLoadingView();

    ui::ImageView *loadingImageView = nullptr;
    ui::Label *loadingLabel = nullptr;

    void layoutSubviews() override;

private:
    void showAnimationWithText(const QString &text);
};
