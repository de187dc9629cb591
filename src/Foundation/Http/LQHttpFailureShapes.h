#pragma once

#include "LQHttpHelper.h"

#include <QString>
#include <QVariantMap>

#include <functional>

// The failure shapes of the feature request classes, built from the facade's
// failure: the user's message (the reply's "msg", else the table's text) with
// the code, alone, or with the reply too. Whatever the code, even 1, a failure
// stays a failure: callers branch on the callback, never on the code.
class LQHttpFailureShapes
{
public:
    using MessageAndCode = std::function<void(const QString &message, int code)>;
    using MessageOnly = std::function<void(const QString &message)>;
    using MessageCodeAndReply
        = std::function<void(const QString &message, int code, const QVariantMap &reply)>;

    static LQHttpHelper::Failure messageAndCode(MessageAndCode failure);
    static LQHttpHelper::Failure messageOnly(MessageOnly failure);
    static LQHttpHelper::Failure messageCodeAndReply(MessageCodeAndReply failure);

    // A refused argument: the fixed text and -1000, when a callback is given.
    static void failLocally(const MessageAndCode &failure, const QString &message);
};
