#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

// The one-to-one chat's gift request, which the gift panel's chat mode sends
// one unit at a time. The chat feature installs the real one; until then
// chat mode logs and sends nothing.
class LQGiftChatRequest
{
public:
    // The reply's "cv"."changed": the new "coin", "diamond" and "level".
    using Success = std::function<void(const QVariantMap &changed)>;
    using Failure = std::function<void(const QString &msg, int code)>;

    virtual ~LQGiftChatRequest() = default;
    virtual void sendGiftToFid(const QString &fid, const QString &giftId, const QString &number,
        Success success, Failure failure)
        = 0;

    static void install(std::shared_ptr<LQGiftChatRequest> request);
    static std::shared_ptr<LQGiftChatRequest> installed();
};
