#pragma once

#include "View.h"

#include <functional>

namespace ui
{
class Button;
class ImageView;
class Label;
} // namespace ui

// The head of one friend group: its title and colour strip, a fold arrow
// that points down while the group is open, and the member count the list
// writes. The cover button takes the touches (tag = group number 1 to 4),
// lights the background while pressed and reports a tap.
class YaoYouSetSectionHeaderView : public ui::View
{
public:
    static constexpr qreal kFadeSec = 0.3;

    explicit YaoYouSetSectionHeaderView(const QRectF &frame);

    // Types 0 to 3; any other type leaves an empty title and nothing else.
    void initSectionHeaderwithSectionType(int type);
    bool isStrentch() const { return m_isStrentch; }
    void setIsStrentch(bool open);

    std::function<void()> sectionHeaderClick;

    ui::Label *setNameLabel() const { return m_setNameLabel.get(); }
    ui::Label *friendCountLabel() const { return m_friendCountLabel.get(); }
    ui::Button *coverButton() const { return m_coverButton.get(); }
    ui::View *backView() const { return m_backView.get(); }
    QString stripImageName() const { return m_stripImageName; }
    QString arrowImageName() const { return m_arrowImageName; }

    void layoutSubviews() override;

private:
    void setArrow(const QString &name);

    std::shared_ptr<ui::View> m_backView;
    std::shared_ptr<ui::ImageView> m_typeColorBg;
    std::shared_ptr<ui::Label> m_setNameLabel;
    std::shared_ptr<ui::Label> m_friendCountLabel;
    std::shared_ptr<ui::ImageView> m_arrowImageView;
    std::shared_ptr<ui::ImageView> m_seperator;
    std::shared_ptr<ui::Button> m_coverButton;
    QString m_stripImageName;
    QString m_arrowImageName;
    bool m_isStrentch = false;
};
