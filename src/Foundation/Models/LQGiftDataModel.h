#pragma once

#include "LQBaseModel.h"

// One gift of the catalogue; price in currency ("2" coins, "3" diamonds),
// giveprice in givecurrency is what the receiver earns.
class LQGiftDataModel : public LQBaseModel {
public:
    LQ_FIELDS(charm, currency, darkMd5, darkRes, gid, givecurrency, giveprice, level, md5, name, price, resource,
              status, timelimit, subimg)
};
