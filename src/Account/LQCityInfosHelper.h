#pragma once

#include <QVariantList>
#include <QVariantMap>

// The app's city list "AllCity" ({"name", "pinyin", "cityCode"}), indexed.
class LQCityInfosHelper
{
public:
    static QVariantList getCityListArray();
    // Upper-cased first letter of "pinyin" -> the cities with it, in list order.
    static QVariantMap getAllCityByAlphabetClassify();
    // "cityCode" as text -> the city; a later city replaces one of the same code.
    static QVariantMap getAllCityByCityCode();
};
