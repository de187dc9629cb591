/*
 * Declares a view that owns its title, message, text view and two buttons as shared members and
 * hands them out by reference, so each accessor relies on the constructor having created its
 * member.
 */
#pragma once

#include "Guard.h"
#include "View.h"

#include <functional>

namespace ui
{
class Button;
class Label;
class TextView;
} // namespace ui

// The code of conduct shown before a first broadcast: nine rules and an agree
// button (tag 1) locked for ten seconds; close is tag -1.
class LQVideoProtocolView : public ui::View
{
public:
    static constexpr int kAgreeTag = 1;
    static constexpr int kCloseTag = -1;
    static constexpr int kLockSeconds = 10;
    static constexpr qreal kTextViewMaxHeightPt = 275;
    static constexpr qreal kTextViewScreenMarginPt = 206;

    explicit LQVideoProtocolView(const QRectF &frame = {});

    static QString rulesText();

    // Receives a tag such as kAgreeTag or kCloseTag. It is empty until the owner sets it, and
    // calling an empty std::function throws.
    std::function<void(int tag)> clickBlock;

    ui::Label &titleLabel() const { return *m_titleLabel; }
    ui::Label &messgeLabel() const { return *m_messgeLabel; }
    ui::TextView &textView() const { return *m_textView; }
    // A plain height in points, 0 until one has been stored.
    qreal textViewHeightConstraint() const { return m_textViewHeight; }
    ui::Button &agreeButton() const { return *m_agreeButton; }
    ui::Button &closeButton() const { return *m_closeButton; }

    void layoutSubviews() override;

private:
    void initView();

    std::shared_ptr<ui::Label> m_titleLabel;
    std::shared_ptr<ui::Label> m_messgeLabel;
    std::shared_ptr<ui::TextView> m_textView;
    std::shared_ptr<ui::Button> m_agreeButton;
    std::shared_ptr<ui::Button> m_closeButton;
    qreal m_textViewHeight = 0;
    // Declared last, so it is destroyed before the labels and buttons above.
    platform::Guard m_guard;
};
