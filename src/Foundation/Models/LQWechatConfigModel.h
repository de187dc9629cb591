#pragma once

#include "LQBaseModel.h"

// The WeChat Pay parameters of one order. The app secret that the
// configuration reply also carries ("appsecret") is deliberately not a field:
// nothing uses it, so it is neither kept in memory nor stored.
class LQWechatConfigModel : public LQBaseModel
{
public:
    LQ_FIELDS(appid, mchid, notifyurl, noncestr, packinfo, prepayid, returnmsg, sign, timestamp)
};
