/*
 * Indexes the city list by letter or by code, building the map anew from the resource on each
 * call, so a caller with many lookups should keep the result.
 */
#include "LQCityInfosHelper.h"

#include "LQJsonResource.h"

QVariantList LQCityInfosHelper::getCityListArray()
{
    return LQJsonResource::named(QStringLiteral("AllCity")).toList();
}

QVariantMap LQCityInfosHelper::getAllCityByAlphabetClassify()
{
    QVariantMap byLetter;
    for (const QVariant &city : getCityListArray()) {
        const QString letter = city.toMap().value("pinyin").toString().left(1).toUpper();
        // toList() gives a copy, so the extended list must be inserted again.
        QVariantList cities = byLetter.value(letter).toList();
        cities << city;
        byLetter.insert(letter, cities);
    }
    return byLetter;
}

QVariantMap LQCityInfosHelper::getAllCityByCityCode()
{
    QVariantMap byCode;
    for (const QVariant &city : getCityListArray())
        byCode.insert(city.toMap().value("cityCode").toString(), city);
    return byCode;
}
