#pragma once

#include "LQBaseModel.h"

#include <QDateTime>

// One remembered phone account.
class LQAccountModel : public LQBaseModel
{
public:
    LQ_TYPED_FIELDS((QString, account), (QString, password), (QVariant, lastTime))

    // lastTime is now (the run loop's clock).
    static std::shared_ptr<LQAccountModel> initWithAccount(
        const QString &account, const QString &password);
    static std::shared_ptr<LQAccountModel> initWithAccount(
        const QString &account, const QString &password, const QDateTime &lastTime);
    // Reads exactly "account", "password" and "lastTime" (no case folding);
    // a missing lastTime is now.
    static std::shared_ptr<LQAccountModel> initWithJsonDict(const QVariant &dictionary);

    QDateTime lastTimeDate() const { return lastTime.toDateTime(); }
};
