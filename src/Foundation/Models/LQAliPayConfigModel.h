#pragma once

#include "LQBaseModel.h"

// The Alipay parameters of the payment configuration. The merchant's private
// key that the reply also carries ("rsaprivate") is deliberately not a field:
// the client never signs, so it is neither kept in memory nor stored.
class LQAliPayConfigModel : public LQBaseModel
{
public:
    LQ_FIELDS(partner, seller, callbackurl)
};
