#pragma once

#include "Button.h"
#include "View.h"

#include <QString>

#include <functional>

// The bottom sheet both profile pickers share: a screen-sized clear view whose
// lowest 200 points hold a bar ("取消", "保存") over a white 160-point wheel.
// Shown, it slides up over the overlay window; it answers its block with
// (1, the chosen text) on "保存", (0, the text it was opened with) on "取消"
// or a touch outside the panel, and (0, the text under the wheels) on every
// turn of a wheel, which does not close it.
class LQBottomPickerView : public ui::View
{
public:
    using ClickBlock = std::function<void(int flag, const QString &text)>;

    static constexpr qreal kPanelHeight = 200;
    static constexpr qreal kBarHeight = 40;
    static constexpr qreal kWheelHeight = 160;
    static constexpr qreal kSlideSec = 0.5;

    LQBottomPickerView();

    // Slides away without calling the block.
    void dismissPiker();
    const QString &oldText() const { return m_oldText; }
    ui::Button &cancelButton() { return *m_cancel; }
    ui::Button &enterButton() { return *m_enter; }

    void touchesBegan(const ui::TouchSet &touches, const ui::Event &event) override;

protected:
    QRectF wheelFrame() const;
    // Keeps the block and the opening text, then slides up.
    void present(const QString &oldText, ClickBlock clickBlock);
    // A wheel turned.
    void valueChanged();
    virtual QString currentText() const = 0;

private:
    void finish(int flag);

    QString m_oldText;
    ClickBlock m_clickBlock;
    std::shared_ptr<ui::View> m_bar;
    std::shared_ptr<ui::Button> m_cancel;
    std::shared_ptr<ui::Button> m_enter;
};
