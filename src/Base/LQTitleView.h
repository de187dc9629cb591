#pragma once

#include "View.h"

#include <QColor>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace ui
{
class Button;
class Label;
} // namespace ui

// A row of text titles that switches the pages of a tab screen, with a small
// white dot under the current title that slides to a tapped one. A tap
// reports the title's index; the owning screen may also move the selection
// itself while the user swipes, without a report. A tapped title bounces.
class LQTitleView : public ui::View
{
public:
    using Ptr = std::shared_ptr<LQTitleView>;

    using View::View; // every field zero or empty
    static Ptr initTitleViewWithArray(const QStringList &titles);

    // Builds one button per title when there are none yet; otherwise lays
    // the existing buttons out again and ignores the list.
    void sizeToTitleButton(const QStringList &titles = {});
    // Selects a title from code; no callback.
    void setSelectedTitleViewButton(qint64 index);
    void setTextColor(const QColor &color, unsigned state); // a ui::Control::State
    void onClickTitleBtn(ui::Button *button);
    static void addAnimationShakeToView(ui::View &view);

    const std::vector<std::shared_ptr<ui::Button>> &buttons() const { return m_buttons; }
    ui::Label &selectPoint();
    ui::Button *lastBtn() const { return m_lastBtn; }
    bool isClick() const { return m_isClick; }
    qint64 textSize() const { return m_textSize; }
    void setTextSize(qint64 size);
    qreal space() const { return m_space; }
    void setSpace(qreal space);
    bool isShowSlider() const { return m_isShowSlider; }
    void setIsShowSlider(bool show);
    bool isShakeAnimation() const { return m_isShakeAnimation; }
    void setIsShakeAnimation(bool shake) { m_isShakeAnimation = shake; }
    qint64 selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(qint64 index) { m_selectedIndex = index; }
    std::function<void(qint64)> titleViewClickBlock;

protected:
    void layoutSubviews() override;

private:
    qreal dotCenterX(const ui::Button &button) const;
    void slideDotTo(const ui::Button &button, std::function<void(bool)> completion);
    void select(ui::Button *button);

    std::vector<std::shared_ptr<ui::Button>> m_buttons;
    std::shared_ptr<ui::Label> m_selectPoint;
    ui::Button *m_lastBtn = nullptr;
    bool m_isClick = false;
    qint64 m_textSize = 0;
    qreal m_space = 0;
    bool m_isShowSlider = false;
    bool m_isShakeAnimation = false;
    qint64 m_selectedIndex = 0;
};
