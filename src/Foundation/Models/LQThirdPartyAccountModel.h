#pragma once

#include "LQBaseModel.h"

// A social-platform account bound to the user; openType "1" QQ, "2" WeChat, "3" Weibo.
class LQThirdPartyAccountModel : public LQBaseModel
{
public:
    LQ_FIELDS(facePath, nickname, openId, openType, phone, uid, wxOpenId)
};
