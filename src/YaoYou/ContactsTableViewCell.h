#pragma once

#include "TableViewCell.h"

#include <functional>

namespace ui
{
class Button;
class Label;
class TapGestureRecognizer;
} // namespace ui

// One contact: name and number, with the single-invitation button, or in the
// multiple-selection mode a mark and a tap anywhere on the row.
class ContactsTableViewCell : public ui::TableViewCell
{
public:
    static constexpr auto kReuseId = "cell";
    static constexpr qreal kHeight = 60;
    explicit ContactsTableViewCell(const QString &reuseIdentifier);

    ui::Label &nameLabel() const { return *m_nameLabel; }
    ui::Label &phoneLabel() const { return *m_phoneLabel; }
    ui::Button &selectionBtn() const { return *m_selectionBtn; }
    ui::Button &singleInviteBtn() const { return *m_singleInviteBtn; }

    // Shows the mark and attaches the row's tap (multiple selection), or the invite button.
    void setMultipleSelection(bool on);
    bool tapAttached() const;

    std::function<void()> singleInviteClick;
    std::function<void()> cellDidSelected;

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Label> m_nameLabel;
    std::shared_ptr<ui::Label> m_phoneLabel;
    std::shared_ptr<ui::Button> m_selectionBtn;
    std::shared_ptr<ui::Button> m_singleInviteBtn;
    std::shared_ptr<ui::View> m_separator;
    std::shared_ptr<ui::TapGestureRecognizer> m_tapGes;
};
