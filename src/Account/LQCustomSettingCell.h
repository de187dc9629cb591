#pragma once

#include "IndexPath.h"
#include "LQCustomSettingItem.h"
#include "TableViewCell.h"

namespace ui
{
class ImageView;
class Switch;
class TableView;
} // namespace ui
class LQSettingThirdPartyTableViewCell;

// A settings row that lays itself out by its item's type. The switch, the
// circular picture and the accounts strip are made on first use and kept
// for the cell's life; a type change only moves them in and out.
class LQCustomSettingCell : public ui::TableViewCell
{
public:
    static inline const QString kReuseIdentifier = QStringLiteral("settingID");

    LQCustomSettingCell(Style style, const QString &reuseIdentifier);

    // A reused cell keeps the style and background it was made with.
    static std::shared_ptr<LQCustomSettingCell> settingCellWithTableView(
        ui::TableView &table, int style, const QColor &bgColor);

    const LQCustomSettingItem::Ptr &item() const { return m_item; }
    void setItem(LQCustomSettingItem::Ptr item);
    ui::IndexPath indexPath;

    ui::Switch *theSwitch();
    ui::ImageView *theImageView();
    LQSettingThirdPartyTableViewCell *thirdPartyCell();

private:
    void applyType();

    LQCustomSettingItem::Ptr m_item;
    std::shared_ptr<ui::Switch> m_switch;
    std::shared_ptr<ui::ImageView> m_imageView;
    std::shared_ptr<LQSettingThirdPartyTableViewCell> m_thirdPartyCell;
};
