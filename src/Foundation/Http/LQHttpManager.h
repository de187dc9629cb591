#pragma once

#include "LQHttpTask.h"
#include "LQHttpTypes.h"

#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

// The HTTP transport: GET, POST, multipart upload and resumable download on
// the main thread's HTTP client. It adds no parameters, judges no reply and
// never retries (the request facade does). Every callback runs on the main
// thread; a refused argument calls failure at once with no task and the
// "null value" / -1000 error, and answers no task.
class LQHttpManager
{
public:
    static const QStringList &defaultContentTypes();

    static LQHttpTaskPtr httpGetRequestWithUrl(
        const QString &url, LQHttpSuccess success, LQHttpFailure failure);
    static LQHttpTaskPtr httpGetRequestWithUrl(const QString &url, const QVariantMap &params,
        LQHttpSuccess success, LQHttpFailure failure);
    static LQHttpTaskPtr httpGetRequestWithUrl(const QString &url, const QVariantMap &params,
        LQHttpRequestType requestType, LQHttpSuccess success, LQHttpFailure failure);
    static LQHttpTaskPtr httpGetRequestWithUrl(const QString &url, const QVariantMap &params,
        LQHttpResponseType responseType, LQHttpSuccess success, LQHttpFailure failure);
    static LQHttpTaskPtr httpGetRequestWithUrl(const QString &url, const QVariantMap &params,
        LQHttpRequestType requestType, LQHttpResponseType responseType, LQHttpSuccess success,
        LQHttpFailure failure);
    static LQHttpTaskPtr httpGetRequestWithUrl(const QString &url, const QVariantMap &params,
        float timeoutSec, LQHttpRequestType requestType, LQHttpResponseType responseType,
        const QStringList &contentTypes, LQHttpSuccess success, LQHttpFailure failure);

    static LQHttpTaskPtr httpPostRequestWithUrl(
        const QString &url, LQHttpSuccess success, LQHttpFailure failure);
    static LQHttpTaskPtr httpPostRequestWithUrl(const QString &url, const QVariantMap &params,
        LQHttpSuccess success, LQHttpFailure failure);
    static LQHttpTaskPtr httpPostRequestWithUrl(const QString &url, const QVariantMap &params,
        LQHttpRequestType requestType, LQHttpSuccess success, LQHttpFailure failure);
    static LQHttpTaskPtr httpPostRequestWithUrl(const QString &url, const QVariantMap &params,
        LQHttpResponseType responseType, LQHttpSuccess success, LQHttpFailure failure);
    static LQHttpTaskPtr httpPostRequestWithUrl(const QString &url, const QVariantMap &params,
        LQHttpRequestType requestType, LQHttpResponseType responseType, LQHttpSuccess success,
        LQHttpFailure failure);
    static LQHttpTaskPtr httpPostRequestWithUrl(const QString &url, const QVariantMap &params,
        float timeoutSec, LQHttpRequestType requestType, LQHttpResponseType responseType,
        const QStringList &contentTypes, LQHttpSuccess success, LQHttpFailure failure);

    // Attachments: {"FileData": bytes, "FileName", "MimeType", "Name"}; one
    // without data is skipped. Parameters go first as text parts.
    static LQHttpTaskPtr httpUploadRequestWithUrl(const QString &url, const QVariantMap &params,
        const QVariantMap &appendDict, LQHttpSuccess success, LQHttpFailure failure);
    static LQHttpTaskPtr httpUploadRequestWithUrl(const QString &url, const QVariantMap &params,
        const QVariantMap &appendDict, LQHttpProgress progress, LQHttpSuccess success,
        LQHttpFailure failure);
    static LQHttpTaskPtr httpUploadRequestWithUrl(const QString &url, const QVariantMap &params,
        const QVariantList &appendArray, LQHttpSuccess success, LQHttpFailure failure);
    static LQHttpTaskPtr httpUploadRequestWithUrl(const QString &url, const QVariantMap &params,
        const QVariantList &appendArray, LQHttpProgress progress, LQHttpSuccess success,
        LQHttpFailure failure);

    // Streams the body into cachePath. With isReadCache the bytes already
    // there (all but the last) are kept and only the rest is asked for with
    // "Range"; a reply that is not that range restarts the file. Success gets
    // the path.
    static LQHttpTaskPtr httpDownloadRequestWithUrl(
        const QString &url, const QString &cachePath, LQHttpSuccess success, LQHttpFailure failure);
    static LQHttpTaskPtr httpDownloadRequestWithUrl(const QString &url, const QString &cachePath,
        LQHttpProgress progress, LQHttpSuccess success, LQHttpFailure failure);
    static LQHttpTaskPtr httpDownloadRequestWithUrl(const QString &url, const QString &cachePath,
        bool isReadCache, LQHttpSuccess success, LQHttpFailure failure);
    // A body past maxBytes (0: no limit) fails with lqHttpTooLargeError as it comes.
    static LQHttpTaskPtr httpDownloadRequestWithUrl(const QString &url, const QString &cachePath,
        bool isReadCache, LQHttpProgress progress, LQHttpSuccess success, LQHttpFailure failure,
        qint64 maxBytes = 0);

    // url with the parameters as an escaped query; empty for an empty url.
    static QString getHttUrl(const QString &url, const QVariantMap &params);
    static void printHttpWithUrl(const QString &url, const QVariantMap &params);
    // Keeps all but the last byte of a partial download; answers the count.
    static qint64 prepareResumeFile(const QString &path);

    static void monitorNetWorkStatus(std::function<void(int status)> handler);
    static int getNetworkStatus();
    static void setNetworkIndicatorEnable(bool enabled);

private:
    static LQHttpTaskPtr send(const QString &method, const QString &url, const QVariantMap &params,
        float timeoutSec, LQHttpRequestType requestType, LQHttpResponseType responseType,
        const QStringList &contentTypes, LQHttpSuccess success, LQHttpFailure failure);
};
