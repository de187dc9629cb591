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

// The start sheet of a private family live: the family live's title, a short
// introduction, start, close and the rules link. No share choice.
class LQPrivateLiveStartView : public ui::View
{
public:
    static constexpr int kIntroMaxLength = 32;
    static constexpr qint64 kFocusDelayMs = 1000;

    explicit LQPrivateLiveStartView(const QRectF &frame = {});

    std::function<void()> startPrivateLiveBlock;
    std::function<void()> closeBlock;

    LQTextField &liveContentTextField() const { return *m_liveContentTextField; }
    ui::Label &liveTitleLabel() const { return *m_liveTitleLabel; }
    ui::Button &protocolBtn() const { return *m_protocolBtn; }
    ui::Button &startButton() const { return *m_startButton; }
    ui::Button &closeButton() const { return *m_closeButton; }

    void layoutSubviews() override;

private:
    void initView();
    void startPrivateLiveClick();

    std::shared_ptr<ui::View> m_cardView;
    std::shared_ptr<ui::Label> m_liveTitleLabel;
    std::shared_ptr<LQTextField> m_liveContentTextField;
    std::shared_ptr<ui::Button> m_protocolBtn;
    std::shared_ptr<ui::Button> m_startButton;
    std::shared_ptr<ui::Button> m_closeButton;
    platform::TimerHandle m_focusTimer;
};
