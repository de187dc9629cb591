#pragma once

#include "LQBaseModel.h"

// The signed-in user's credentials; an empty uid means nobody is signed in.
class LQUserVerifyModel : public LQBaseModel
{
public:
    LQ_FIELDS(phone, uuid, ssid, uid, token)

    static std::shared_ptr<LQUserVerifyModel> initWithUUID(const QString &uuid, const QString &ssid,
        const QString &phone, const QString &uid, const QString &token);
};
