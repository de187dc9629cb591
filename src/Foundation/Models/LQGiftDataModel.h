#pragma once

#include "LQBaseModel.h"

// One gift of the catalogue; price in currency ("2" coins, "3" diamonds),
// giveprice in givecurrency is what the receiver earns.
class LQGiftDataModel : public LQBaseModel
{
public:
    LQ_FIELDS(charm, currency, darkMd5, darkRes, gid, givecurrency, giveprice, level, md5, name,
        price, resource, status, timelimit, subimg)

    // The price as the display tiers compare it: the leading whole number of
    // the text ("500", " 12abc" gives 12), 0 for a text that is no number.
    qint64 priceValue() const { return integerValue(price); }
    // The price as the banner scales read it: a decimal number, 0 when none.
    double priceDecimal() const;

    // The leading whole number of a gift text (prices, counts, ids), 0 when
    // it starts with none; the one reading every gift rule shares.
    static qint64 integerValue(const QString &text);
};
