#pragma once

#include <QVariantMap>

#include <functional>

// Asks the social aggregator for the user's account on QQ (1, and any
// unknown number), WeChat (2) or Weibo (3) and makes the platform record the
// service expects: "openid" (the union id when the platform gives one, else
// its user id), "nickname", "facepath" (each only when given), "sex" (1 male,
// 0 female, -1 unknown) and "opentype". Each login ends in exactly one call:
// success with the record, or failure (failed or cancelled), once.
//
// The service signs the record in by its openid alone, so it is the
// service's business to verify the platform identity.
class LQThirdPartyLoginHelper
{
public:
    using Success = std::function<void(const QVariantMap &record)>;
    using Failure = std::function<void()>;

    static void loginWithThirdPartyPlatform(int platform, Success success, Failure failure);
};
