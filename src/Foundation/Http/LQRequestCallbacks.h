#pragma once

#include "LQHttpErrorMessage.h"
#include "LQHttpHelper.h"
#include "Log.h"

#include <QString>

#include <functional>

// Small pieces every request class uses to answer its callers.
namespace LQRequestCallbacks
{

constexpr int kLocalFailure = -1000;

using Failure = std::function<void(const QString &msg, int code)>;

// Calls the failure, when given, with a local refusal.
inline void refuse(const Failure &failure, const QString &msg, const QString &log = {})
{
    if (!log.isEmpty())
        LQLog(log);
    if (failure)
        failure(msg, kLocalFailure);
}

// The facade's failure as message (table text unless the reply has one) and code.
inline LQHttpHelper::Failure forward(Failure failure)
{
    return [failure = std::move(failure)](const QVariantMap &reply, int code) {
        if (failure)
            failure(LQHttpErrorMessage::getErrorMessageWithDict(reply), code);
    };
}

} // namespace LQRequestCallbacks
