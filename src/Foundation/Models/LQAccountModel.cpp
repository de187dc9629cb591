/*
 * Builds account models from given values or from a stored map, taking the run loop's time when no
 * usable last time is supplied.
 */
#include "LQAccountModel.h"

#include "RunLoop.h"

namespace
{

QDateTime now()
{
    return QDateTime::fromMSecsSinceEpoch(platform::RunLoop::main().epochMs());
}

} // namespace

std::shared_ptr<LQAccountModel> LQAccountModel::initWithAccount(
    const QString &account, const QString &password)
{
    return initWithAccount(account, password, now());
}

std::shared_ptr<LQAccountModel> LQAccountModel::initWithAccount(
    const QString &account, const QString &password, const QDateTime &lastTime)
{
    auto model = std::make_shared<LQAccountModel>();
    model->account = account;
    model->password = password;
    model->lastTime = lastTime;
    return model;
}

std::shared_ptr<LQAccountModel> LQAccountModel::initWithJsonDict(const QVariant &dictionary)
{
    auto model = std::make_shared<LQAccountModel>();
    const QVariantMap map = dictionary.toMap();
    // A missing key leaves the field at its default.
    if (map.contains("account"))
        model->account = map.value("account").toString();
    if (map.contains("password"))
        model->password = map.value("password").toString();
    const QVariant lastTime = map.value("lastTime");
    // Both tests are needed: canConvert only looks at the type, so a string passes it even when
    // its text is no date. Such a string fails isValid() and the current time is used.
    model->lastTime = lastTime.canConvert<QDateTime>() && lastTime.toDateTime().isValid()
        ? QVariant(lastTime.toDateTime())
        : QVariant(now());
    return model;
}
