#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

// How parameters are encoded (GET always puts them in the query).
enum class LQHttpRequestType : quint64 { Form = 0, Json = 1, PropertyList = 2 };
// How a reply body is decoded before the success callback sees it.
enum class LQHttpResponseType : quint64 {
    Raw = 0,
    Json = 1,
    PropertyList = 2,
    Image = 3,
    Compound = 4
};

struct LQHttpError {
    QString domain;
    int code = 0;
    QString description;
};

class LQHttpTask;
using LQHttpTaskPtr = std::shared_ptr<LQHttpTask>;

using LQHttpSuccess = std::function<void(const LQHttpTaskPtr &task, const QVariant &reply)>;
using LQHttpFailure = std::function<void(const LQHttpTaskPtr &task, const LQHttpError &error)>;
// Bytes moved by this step, total moved so far, total expected.
using LQHttpProgress = std::function<void(quint64 bytes, qint64 totalBytes, qint64 totalExpected)>;

// A body past the byte limit of its kind, stopped while it came.
inline LQHttpError lqHttpTooLargeError(qint64 maxBytes)
{
    return { QStringLiteral("too large"), -1103,
        QStringLiteral("more than %1 bytes").arg(maxBytes) };
}

// The error of a request refused before it was made.
inline LQHttpError lqHttpNullValueError()
{
    return { QStringLiteral("null value"), -1000, {} };
}
