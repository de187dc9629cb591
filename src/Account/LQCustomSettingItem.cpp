/*
 * Builds settings rows as plain data with one default look. Both titled factories end in
 * itemWithIcon, which starts from an empty item and adds the title, type, fonts, colours and
 * picture size.
 */
#include "LQCustomSettingItem.h"

#include "Font.h"

namespace
{
const QColor kTitleColor(0x33, 0x33, 0x33);
const QColor kRightTextColor(0x89, 0x89, 0x89);
constexpr qreal kTitleFontSize = 16;
constexpr qreal kRightTextFontSize = 13;
constexpr QSizeF kRightImageSize(70, 70);
} // namespace

LQCustomSettingItem::Ptr LQCustomSettingItem::settingItem()
{
    return std::make_shared<LQCustomSettingItem>();
}

LQCustomSettingItem::Ptr LQCustomSettingItem::itemWithTitle(const QString &title, int type)
{
    return itemWithIcon({}, title, type);
}

LQCustomSettingItem::Ptr LQCustomSettingItem::itemWithIcon(
    const QString &icon, const QString &title, int type)
{
    auto item = settingItem();
    item->icon = icon;
    item->title = title;
    item->type = type;
    item->titleColor = kTitleColor;
    item->font = ui::Font::system(kTitleFontSize, ui::Font::Weight::Light);
    // A default-constructed QFont looks like any other, so this flag records that a font was
    // chosen; set the two together.
    item->hasFont = true;
    item->cellStyle = StyleValue1;
    item->rightShowTextColor = kRightTextColor;
    item->rightShowTextFont = ui::Font::system(kRightTextFontSize, ui::Font::Weight::Light);
    item->hasRightShowTextFont = true;
    item->rightShowImageSize = kRightImageSize;
    return item;
}
