/*
 * Supplies the activity's network requests through one shared set of replaceable functions, and
 * turns the text counters of replies into numbers. The set is filled with the defaults at first
 * use; reset() assigns new defaults over the same object, so references to it stay valid while
 * replaced functions and room callbacks are dropped. requestRoomActivity goes through whichever
 * request is installed and ties both answers to an owner.
 */
#include "LQLiveActivityServices.h"

#include "LQVevOzevChatHttpHelper.h"

#include <cmath>
#include <limits>

namespace
{

LQLiveActivityServices serviceDefaults()
{
    LQLiveActivityServices services;
    services.requestActivity
        = [](const QString &roomId, LQLiveActivityServices::ReplySuccess success,
              LQLiveActivityServices::DictFailure failure) {
              LQVevOzevChatHttpHelper::requestActivityWithRoomId(
                  roomId,
                  [success = std::move(success)](const QVariantMap &reply, int) {
                      if (success)
                          success(reply);
                  },
                  std::move(failure));
          };
    services.openRedPacket = [](const QString &bagId, const QString &roomId,
                                 LQLiveActivityServices::ReplySuccess success,
                                 LQLiveActivityServices::Failure failure) {
        LQVevOzevChatHttpHelper::openActivityRedPacketWithBagid(
            bagId, roomId,
            [success = std::move(success)](const QVariantMap &reply, int) {
                if (success)
                    success(reply);
            },
            std::move(failure));
    };
    services.requestRedPacketDetail = [](const QString &bagId, const QString &roomId,
                                          LQLiveActivityServices::ReplySuccess success,
                                          LQLiveActivityServices::Failure failure) {
        LQVevOzevChatHttpHelper::requestRedPacketDetailWithBid(
            bagId, roomId,
            [success = std::move(success)](const QVariantMap &reply, int) {
                if (success)
                    success(reply);
            },
            std::move(failure));
    };
    return services;
}

} // namespace

LQLiveActivityServices &LQLiveActivityServices::shared()
{
    static LQLiveActivityServices services = serviceDefaults();
    return services;
}

void LQLiveActivityServices::reset()
{
    shared() = serviceDefaults();
}

void LQLiveActivityServices::requestRoomActivity(
    const std::weak_ptr<const void> &owner, ReplySuccess success, DictFailure failure) const
{
    // With no request installed neither callback runs: the caller gets silence, not a failure.
    if (!requestActivity)
        return;
    requestActivity(
        roomId(),
        [owner, success = std::move(success)](const QVariantMap &reply) {
            if (const auto alive = owner.lock())
                success(reply);
        },
        [owner, failure = std::move(failure)](const QVariantMap &reply, int code) {
            if (const auto alive = owner.lock())
                failure(reply, code);
        });
}

double activityNumber(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0;
}

qint64 activityInteger(const QString &text)
{
    bool ok = false;
    // Read as an integer first because a double is exact only up to 2^53: "9007199254740993" keeps
    // its last digit here but would end in 2 as a double.
    const qint64 whole = text.trimmed().toLongLong(&ok);
    if (ok)
        return whole;
    const double value = activityNumber(text);
    constexpr double kLimit = double(std::numeric_limits<qint64>::max());
    // kLimit rounds up to 2^63, so the strict comparison keeps the cast in range: "12.7" gives 12,
    // "-1.5" gives -1 and "1e30" gives 0.
    return std::abs(value) < kLimit ? qint64(value) : 0;
}

bool activityShowsRing(const QString &processcode)
{
    const qint64 code = activityInteger(processcode);
    return code == 1 || code == -1;
}
