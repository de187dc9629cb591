/*
 * Adapts callbacks that want a message, with or without code and reply, to the reply-and-code form
 * of the request helper, looking up the user's text when the failure arrives.
 */
#include "LQHttpFailureShapes.h"

#include "LQHttpErrorMessage.h"

LQHttpHelper::Failure LQHttpFailureShapes::messageAndCode(MessageAndCode failure)
{
    // An empty callback stays empty, so a test of the result still shows that there is nothing to
    // call.
    if (!failure)
        return {};
    return [failure = std::move(failure)](const QVariantMap &reply, int code) {
        failure(LQHttpErrorMessage::getErrorMessageWithDict(reply), code);
    };
}

LQHttpHelper::Failure LQHttpFailureShapes::messageOnly(MessageOnly failure)
{
    if (!failure)
        return {};
    return [failure = std::move(failure)](const QVariantMap &reply, int) {
        failure(LQHttpErrorMessage::getErrorMessageWithDict(reply));
    };
}

LQHttpHelper::Failure LQHttpFailureShapes::messageCodeAndReply(MessageCodeAndReply failure)
{
    if (!failure)
        return {};
    return [failure = std::move(failure)](const QVariantMap &reply, int code) {
        failure(LQHttpErrorMessage::getErrorMessageWithDict(reply), code, reply);
    };
}

void LQHttpFailureShapes::failLocally(const MessageAndCode &failure, const QString &message)
{
    // The message goes out as given, without the lookup; -1000 is also the code of a download that
    // failed its check.
    if (failure)
        failure(message, -1000);
}
