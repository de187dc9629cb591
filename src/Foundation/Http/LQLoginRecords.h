#pragma once

#include "LQUserVerifyModel.h"

#include <functional>
#include <memory>

// What a sign-in leaves beyond the shared store: an entry in the login
// history and a remembered account. Both are kept by the storage layer, which
// sits above the request classes and installs its writers here at start-up
// (LQSessionStores::install). Without writers, a write is logged and dropped.
class LQLoginRecords
{
public:
    using HistoryWriter = std::function<void(const std::shared_ptr<LQUserVerifyModel> &verify)>;
    using AccountWriter = std::function<void(const QString &account, const QString &password)>;

    static void install(HistoryWriter history, AccountWriter accounts);
    static void addHistoryLoginVerify(const std::shared_ptr<LQUserVerifyModel> &verify);
    static void addAccount(const QString &account, const QString &password);
};
