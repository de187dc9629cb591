#pragma once

#include "LQCustomSettingItem.h"

#include <QColor>
#include <QString>

#include <memory>
#include <vector>

// One section of a settings table: its header and footer bands and rows
// of one height.
class LQCustomSettingGroup
{
public:
    using Ptr = std::shared_ptr<LQCustomSettingGroup>;

    static Ptr settingGroup() { return std::make_shared<LQCustomSettingGroup>(); }

    QString groupHeaderText;
    QString groupFooterText;
    // 0 shows no band.
    qreal groupHeaderHeight = 0;
    qreal groupFooterHeight = 0;
    QColor groupHeaderBgColor { 0xF4, 0xF4, 0xF4 };
    QColor groupFooterBgColor { 0xF4, 0xF4, 0xF4 };
    qreal itemsHeight = 50.0;
    // The background of the section's newly made cells.
    QColor itemsBgColor { Qt::white };
    std::vector<LQCustomSettingItem::Ptr> items;
};
