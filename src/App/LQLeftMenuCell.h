#pragma once

#include "TableViewCell.h"

namespace ui {
class ImageView;
class Label;
} // namespace ui
struct LQLeftMenuItem;

// A drawer menu row: the item's icon and title on a clear background.
class LQLeftMenuCell : public ui::TableViewCell {
public:
    static inline const QString kReuseIdentifier = QStringLiteral("LQLeftMenuCell");
    static constexpr qreal kRowHeight = 50;

    LQLeftMenuCell();
    void setItem(const LQLeftMenuItem &item);
    ui::Label *titleLabel() const { return m_title.get(); }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::ImageView> m_icon;
    std::shared_ptr<ui::Label> m_title;
};
