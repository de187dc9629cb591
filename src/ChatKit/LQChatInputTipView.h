#pragma once

#include "View.h"

#include <functional>

class LQTextView;
namespace ui
{
class Button;
class Label;
} // namespace ui

// The one bubble that shows a password red packet's password over a grey
// veil: a tap on the bubble puts the password into a text view (or runs a
// callback, in the send variant); a tap on the veil closes it.
class LQChatInputTipView : public ui::View
{
public:
    static constexpr qreal kVeilAlpha = 0.4;

    explicit LQChatInputTipView(const QRectF &frame);
    // Made on first use and kept for the run (dropped as the application ends).
    static LQChatInputTipView &shareTipView();
    static void showTipViewWithTitle(
        const QString &title, const QString &content, const QRectF &frame, LQTextView *textView);
    static void showSendTipViewWithTitle(const QString &title, const QString &content,
        const QRectF &frame, std::function<void()> clickBlock);

    bool isShow() const { return m_isShow; }
    // No shows: leaves the window.
    void setIsShow(bool show);
    bool isAllowSend() const { return m_isAllowSend; }
    QRectF tipFrame() const { return m_tipFrame; }
    LQTextView *targetTextView() const { return m_target; }
    ui::Button &backgroundBtn() const { return *m_bubble; }
    ui::View &background() const { return *m_veil; }
    ui::Label &tipTitleLabel() const { return *m_title; }
    ui::Label &tipContentLabel() const { return *m_content; }

    void setTipWithFrame(const QRectF &frame);
    void setupTipViewWithTitle(const QString &title, const QString &content);
    void onClickTip();
    void touchesBegan(const ui::TouchSet &touches, const ui::Event &event) override;

private:
    void present(const QString &title, const QString &content, const QRectF &frame);

    std::shared_ptr<ui::View> m_veil;
    std::shared_ptr<ui::Button> m_bubble;
    std::shared_ptr<ui::Label> m_title;
    std::shared_ptr<ui::Label> m_content;
    QRectF m_tipFrame;
    bool m_isAllowSend = false;
    bool m_isShow = false;
    LQTextView *m_target = nullptr;
    std::weak_ptr<ui::View> m_targetGuard;
    std::function<void()> m_clickHandler;
};
