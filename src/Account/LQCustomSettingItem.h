#pragma once

#include "Image.h"
#include "LQThirdPartyAccountModel.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>

// One row of a settings table, described entirely by data; the cell lays
// itself out by the row type:
// 0 plain, 1 arrow, 2 detail text (no highlight), 3 arrow and detail text,
// 4 switch (no highlight), 5 arrow and a circular picture, 6 checkmark,
// 7 the strip of bound social accounts.
class LQCustomSettingItem
{
public:
    using Ptr = std::shared_ptr<LQCustomSettingItem>;
    using ItemBlock = std::function<void(LQCustomSettingItem &item)>;
    enum Type {
        Plain = 0,
        Arrow = 1,
        Detail = 2,
        ArrowDetail = 3,
        Switch = 4,
        Picture = 5,
        Check = 6,
        Accounts = 7
    };
    enum CellStyle { StyleDefault = 0, StyleValue1 = 1, StyleValue2 = 2, StyleSubtitle = 3 };

    // Every field empty or zero.
    static Ptr settingItem();
    static Ptr itemWithTitle(const QString &title, int type);
    static Ptr itemWithIcon(const QString &icon, const QString &title, int type);

    bool currentSwitchState() const { return switchState; }
    // Types 2 and 4 take no highlight when touched.
    bool highlightsOnTouch() const { return type != Detail && type != Switch; }

    QString icon;
    QString title;
    QColor titleColor;
    QFont font;
    bool hasFont = false;
    int cellStyle = StyleDefault;
    int type = Plain;
    ItemBlock itemClick;
    QString rightShowText;
    QColor rightShowTextColor;
    QFont rightShowTextFont;
    bool hasRightShowTextFont = false;
    QString rightShowImageUrl;
    ui::Image rightShowImage;
    QSizeF rightShowImageSize;
    bool switchState = false;
    ItemBlock switchClick;
    QList<std::shared_ptr<LQThirdPartyAccountModel>> thirdPartyAccountArr;
    std::function<void(int tag)> thirdPartyAccountBtnClick;
};
