#pragma once

#include "LQHttpRequest.h"
#include "LQHttpTypes.h"

#include <QMap>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

// The request facade every feature talks to the service through. It refuses
// an empty address, adds the common parameters to requests for the service's
// own hosts, decodes and judges the reply by its "code" (1 is success), and
// retries transport failures 3 s apart. Every callback runs on the main
// thread, at most once, and only when given; a refused address calls failure
// inside the call and answers no request.
class LQHttpHelper
{
public:
    using Success = std::function<void(const QVariantMap &reply, int code)>;
    using Failure = std::function<void(const QVariantMap &reply, int code)>;
    using DownloadSuccess = std::function<void(const LQHttpTaskPtr &task, const QString &path)>;
    using DownloadFailure = LQHttpFailure;
    using FileMap = QMap<QString, QByteArray>; // form field name -> bytes

    static constexpr int kRetryDelayMs = 3000;

    // Form POST, reply decoded by parseDictionaryWithResponseObject.
    static LQHttpRequestPtr postRequestBinaryWithUrl(
        const QString &url, const QVariantMap &params, Success success, Failure failure);
    static LQHttpRequestPtr postRequestBinaryWithUrl(const QString &url, const QVariantMap &params,
        int retryTimes, Success success, Failure failure);
    // A binary form POST to a path of the API server.
    static LQHttpRequestPtr postToApi(
        const QString &path, const QVariantMap &params, Success success, Failure failure);
    // Form POST, reply parsed as JSON by the transport.
    static LQHttpRequestPtr postRequestJsonWithUrl(
        const QString &url, const QVariantMap &params, Success success, Failure failure);
    static LQHttpRequestPtr postRequestJsonWithUrl(const QString &url, const QVariantMap &params,
        int retryTimes, Success success, Failure failure);
    static LQHttpRequestPtr getRequestBinaryWithUrl(
        const QString &url, const QVariantMap &params, Success success, Failure failure);
    static LQHttpRequestPtr getRequestBinaryWithUrl(const QString &url, const QVariantMap &params,
        int retryTimes, Success success, Failure failure);
    static LQHttpRequestPtr getRequestJsonWithUrl(
        const QString &url, const QVariantMap &params, Success success, Failure failure);
    static LQHttpRequestPtr getRequestJsonWithUrl(const QString &url, const QVariantMap &params,
        int retryTimes, Success success, Failure failure);

    // Multipart uploads: one file part per entry with bytes, named by its key.
    // Images go as "file_name.jpg" image/jpeg, voice as "voice.speex"
    // application/octet-stream, text as "txt_file_name.txt" text/plain, data
    // with the transport's defaults.
    static LQHttpRequestPtr uploadImageWithUrl(const QString &url, const QVariantMap &params,
        const FileMap &imgDict, Success success, Failure failure, LQHttpProgress progress = {});
    static LQHttpRequestPtr uploadVoiceWithUrl(const QString &url, const QVariantMap &params,
        const FileMap &dataDict, Success success, Failure failure, LQHttpProgress progress = {});
    static LQHttpRequestPtr uploadTextFileWithUrl(const QString &url, const QVariantMap &params,
        const FileMap &textDict, Success success, Failure failure, LQHttpProgress progress = {});
    static LQHttpRequestPtr uploadRequestWithUrl(const QString &url, const QVariantMap &params,
        const FileMap &data, Success success, Failure failure, LQHttpProgress progress = {});
    // One part dictionary ({"FileData", "Name", "FileName", "MimeType"}).
    static LQHttpRequestPtr uploadRequestWithUrl(const QString &url, const QVariantMap &params,
        const QVariantMap &appendDict, Success success, Failure failure,
        LQHttpProgress progress = {});
    // A list of part dictionaries.
    static LQHttpRequestPtr uploadRequestWithUrl(const QString &url, const QVariantMap &params,
        const QVariantList &appendArray, int retryTimes, Success success, Failure failure,
        LQHttpProgress progress = {});

    // Downloads relativePath into <data>/Download (through <data>/Caches/
    // Download), checking the MD5 when one is given. The relative path only
    // names the file: it is reduced to a safe file name, never used as a path.
    static LQHttpRequestPtr downloadRequestWithUrl(const QString &url, const QString &relativePath,
        DownloadSuccess success, DownloadFailure failure);
    static LQHttpRequestPtr downloadRequestWithUrl(const QString &url, const QString &relativePath,
        bool isReadCache, DownloadSuccess success, DownloadFailure failure);
    static LQHttpRequestPtr downloadRequestWithUrl(const QString &url, const QString &relativePath,
        const QString &md5Check, bool isReadCache, DownloadSuccess success,
        DownloadFailure failure);
    static LQHttpRequestPtr downloadRequestWithUrl(const QString &url, const QString &relativePath,
        const QString &md5Check, int retryTimes, bool isReadCache, DownloadSuccess success,
        DownloadFailure failure, LQHttpProgress progress = {});

    // The parameters with the common ones added, for the service's own hosts
    // only (the parsed host equals a service domain or is under one); the
    // caller's keys win.
    static QVariantMap addFixedParams(const QVariantMap &params, const QString &urlStr);
    static bool isServiceUrl(const QString &urlStr);
    // With the shared store's "apidns" set, a leading "https://<host>" of one
    // of the alternative API hosts ("api-alt-hosts") is replaced by it.
    static QString checkRequestUrl(const QString &url);
    // The reply as a JSON value (a map for the service's dictionaries).
    static QVariant parseDictionaryWithResponseObject(const QByteArray &responseObject);

    static void monitorNetWorkStatus(std::function<void(int status)> handler);
    static int getNetworkStatus();
    static void setNetworkIndicatorEnable(bool enabled);

private:
    struct Attempt;
    static LQHttpRequestPtr begin(const QString &method, const QString &url,
        const QVariantMap &params, const QVariantList &parts, int retryTimes, bool jsonReply,
        Success success, Failure failure, LQHttpProgress progress);
    static LQHttpRequestPtr send(const QString &method, const QString &url,
        const QVariantMap &params, int retryTimes, bool jsonReply, Success success,
        Failure failure);
    static void run(const LQHttpRequestPtr &request, const std::shared_ptr<Attempt> &attempt);
    static void judge(const Attempt &attempt, const LQHttpTaskPtr &task, const QVariant &value);
    static LQHttpRequestPtr uploadFiles(const QString &url, const QVariantMap &params,
        const FileMap &files, const QString &fileName, const QString &mimeType,
        const QString &emptyUrlLog, Success success, Failure failure, LQHttpProgress progress);
};
