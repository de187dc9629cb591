#pragma once

#include "RunLoop.h"
#include "View.h"

#include <functional>

namespace ui
{
class Button;
class Label;
} // namespace ui
class LQTextField;

// The sheet over the camera picture before a broadcast: the live's title, a
// share choice (at most one of QQ 1, WeChat 2, WeChat Moments 3; Moments
// chosen at first), the rules link, start (tag 0) and close (tag -1). It
// hands the pressed tag, the share choice and the title to its owner.
class LQVideoStartView : public ui::View
{
public:
    static constexpr int kStartTag = 0;
    static constexpr int kCloseTag = -1;
    static constexpr int kTitleMaxLength = 32;
    static constexpr qint64 kFocusDelayMs = 1000;

    explicit LQVideoStartView(const QRectF &frame = {});

    int selTag() const { return m_selTag; }
    std::function<void(int tag, int selTag, const QString &title)> clickBlock;

    LQTextField &themeTextField() const { return *m_themeTextField; }
    ui::View &shareView() const { return *m_shareView; }
    ui::Button *shareButton(int tag) const;
    ui::Label &promptLabel() const { return *m_promptLabel; }
    ui::Button &protocolBtn() const { return *m_protocolBtn; }
    ui::Button &startButton() const { return *m_startButton; }
    ui::Button &closeButton() const { return *m_closeButton; }

    // The chosen and unchosen pictures of a share button.
    static QString shareImage(int tag, bool chosen);

    void layoutSubviews() override;

private:
    void initView();
    void onShareButtonClickAction(ui::Button &button);
    void onStartButtonClickAction(int tag);

    std::shared_ptr<LQTextField> m_themeTextField;
    std::shared_ptr<ui::View> m_shareView;
    std::shared_ptr<ui::Label> m_promptLabel;
    std::shared_ptr<ui::Button> m_protocolBtn;
    std::shared_ptr<ui::Button> m_startButton;
    std::shared_ptr<ui::Button> m_closeButton;
    int m_selTag = 0;
    platform::TimerHandle m_focusTimer;
};
