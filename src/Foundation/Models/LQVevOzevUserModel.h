#pragma once

#include "LQBaseModel.h"

// The room-list request's context: the page size and city code of the most
// recent rooms-of-a-kind request. Main thread only; lives for the run.
class LQVevOzevUserModel : public LQBaseModel
{
public:
    LQ_FIELDS(uid, cityCode, loaction, pageSize, cityName)

    static std::shared_ptr<LQVevOzevUserModel> shareUserInfo()
    {
        static const auto shared = std::make_shared<LQVevOzevUserModel>();
        return shared;
    }
};
