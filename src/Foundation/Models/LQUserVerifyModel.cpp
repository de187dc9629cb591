/*
 * Builds a credentials record from five strings, stored as given.
 */
#include "LQUserVerifyModel.h"

std::shared_ptr<LQUserVerifyModel> LQUserVerifyModel::initWithUUID(const QString &uuid,
    const QString &ssid, const QString &phone, const QString &uid, const QString &token)
{
    // Nothing is checked: an empty uid still yields a record, not null.
    auto model = std::make_shared<LQUserVerifyModel>();
    model->uuid = uuid;
    model->ssid = ssid;
    model->phone = phone;
    model->uid = uid;
    model->token = token;
    return model;
}
