#pragma once

#include "LQUserInfosModel.h"

#include <QString>

#include <functional>
#include <memory>

// The signed-in user's details by cache level: 0 and 1 memory, then the
// login history, then the server; 2 the history, then the server; 3 the
// server only; above 3 nothing (neither callback). A server answer is written
// to memory, then to the history, before the caller hears of it.
class LQLoginCacheOperate
{
public:
    using Success = std::function<void(const std::shared_ptr<LQUserInfosModel> &infos)>;
    using Failure = std::function<void(const QString &msg)>;

    static void getUserInfosWithType(quint32 type, Success success, Failure failure);
    // The details again from the server; once they are stored every screen
    // showing them is told ("UserInfosUpdate"), balances above all.
    static void refreshUserInfos();
};
