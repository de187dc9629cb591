/*
 * Turns a feature's call into a transport task, and the outcome into a success or failure
 * callback. GET, POST and upload overloads narrow down to begin, which rewrites the address, adds
 * the common parameters and stores the call in a shared Attempt. run sends that Attempt through
 * LQHttpManager, and judge sorts the decoded reply by its code. The returned request handle and
 * the Attempt travel together through the transport callbacks, so a retry sends the same
 * parameters and a cancelled handle silences the outcome. Downloads leave this path and go to
 * LQHttpDownloader.
 */
#include "LQHttpHelper.h"

#include "LQCacheDataShare.h"
#include "LQDeviceHelper.h"
#include "LQHttpDownloader.h"
#include "LQHttpManager.h"
#include "LQHttpReplyDecoder.h"
#include "LQServerUrls.h"
#include "Log.h"
#include "Settings.h"

#include <QRegularExpression>
#include <QUrl>

namespace
{

// The longer text is kept for a form POST whose reply is decoded here; finalNetworkMessage picks
// between the two.
const QString kNetworkErrorPostRaw = QStringLiteral("网络错误, 请检查App联网权限!");
const QString kNetworkError = QStringLiteral("网络错误");

// Mimics the shape of a server reply, so a failure callback can read "msg" and "code" in the same
// way when no usable reply exists. -1000 marks a failure made on this side.
QVariantMap localFailure(const QString &msg)
{
    return { { "code", -1000 }, { "msg", msg } };
}

// Ends a call that is never sent. The failure callback runs before the caller has its return
// value, so it must not count on the request handle being set.
void refuseBadParams(const QString &log, const LQHttpHelper::Failure &failure)
{
    LQLog(log);
    if (failure)
        failure({ { "msg", QStringLiteral("参数错误") } }, -1000);
}

} // namespace

// Holds what is needed to send the same request again. It is shared because the transport
// callbacks and the retry timer outlive begin; after creation only retriesLeft changes.
struct LQHttpHelper::Attempt {
    QString method; // "GET", "POST" or "UPLOAD"
    QString url;
    QVariantMap params;
    QVariantList parts;
    // Counts repeats, not sends: 2 allows up to three tries, and 0 reports the first failure at
    // once.
    int retriesLeft = 0;
    bool jsonReply = false;
    Success success;
    Failure failure;
    LQHttpProgress progress;

    // Used for log texts only. run compares the method string itself, so the two must not be
    // swapped.
    QString label() const
    {
        return method == QLatin1String("UPLOAD") ? QStringLiteral("HTTP上传") : method;
    }
    // A POST with a raw reply gets the longer text; a JSON POST, a GET and an upload get the short
    // one.
    QString finalNetworkMessage() const
    {
        return method == QLatin1String("POST") && !jsonReply ? kNetworkErrorPostRaw : kNetworkError;
    }
};

// --- Sending -------------------------------------------------------------------

LQHttpRequestPtr LQHttpHelper::begin(const QString &method, const QString &url,
    const QVariantMap &params, const QVariantList &parts, int retryTimes, bool jsonReply,
    Success success, Failure failure, LQHttpProgress progress)
{
    // The rewrite must come before addFixedParams, which decides by host. Given the old address,
    // it would judge a host that is not the one contacted.
    const QString checkedUrl = checkRequestUrl(url);
    auto attempt = std::make_shared<Attempt>(Attempt {
        .method = method,
        .url = checkedUrl,
        .params = addFixedParams(params, checkedUrl),
        .parts = parts,
        .retriesLeft = retryTimes,
        .jsonReply = jsonReply,
        .success = std::move(success),
        .failure = std::move(failure),
        .progress = std::move(progress),
    });
    // The handle is made before run because run stores the task in it and the callbacks capture
    // it. The caller keeps this one handle across all retries.
    auto request = std::make_shared<LQHttpRequest>();
    run(request, attempt);
    return request;
}

LQHttpRequestPtr LQHttpHelper::send(const QString &method, const QString &url,
    const QVariantMap &params, int retryTimes, bool jsonReply, Success success, Failure failure)
{
    // Refused before an Attempt exists, so nothing is sent, nothing is retried and the caller gets
    // a null handle.
    if (url.isEmpty()) {
        refuseBadParams(QStringLiteral("--->%1请求错误, URL请求地址为空。").arg(method), failure);
        return nullptr;
    }
    return begin(
        method, url, params, {}, retryTimes, jsonReply, std::move(success), std::move(failure), {});
}

// Performs one try. The retry timer calls it again with the same request and attempt, so a try
// must leave both fit for reuse.
void LQHttpHelper::run(const LQHttpRequestPtr &request, const std::shared_ptr<Attempt> &attempt)
{
    if (request->isCancelled())
        return;
    // Both callbacks copy the two shared pointers, which keeps the request and the attempt alive
    // while a try is pending, even when the caller has dropped its handle.
    auto onSuccess = [request, attempt](const LQHttpTaskPtr &task, const QVariant &reply) {
        // Cleared before the callback runs, so the caller's code never sees the handle still
        // pointing at a finished task.
        request->m_task = nullptr;
        if (request->isCancelled())
            return;
        // A JSON reply arrives already parsed, while a raw one is bytes and is decoded here. judge
        // gets a QVariant in both cases and checks its type itself.
        judge(*attempt, task,
            attempt->jsonReply ? reply : parseDictionaryWithResponseObject(reply.toByteArray()));
    };
    // Handles failures reported by the transport. A reply that arrives with a code other than 1
    // goes through judge instead and is not retried.
    auto onFailure = [request, attempt](const LQHttpTaskPtr &task, const LQHttpError &error) {
        request->m_task = nullptr;
        if (request->isCancelled())
            return;
        // Tested before reporting, so failure runs only after the last try. With retriesLeft 2,
        // the first error lowers it to 1 and waits 3000 ms, the second lowers it to 0 and waits
        // again, and the third is reported.
        if (attempt->retriesLeft > 0) {
            LQLog(QStringLiteral("--->%1请求失败, 网络错误, 3秒后重新尝试").arg(attempt->label()));
            --attempt->retriesLeft;
            // The retry belongs to the request: cancelling it drops the retry.
            request->m_retry = platform::RunLoop::main().after(
                kRetryDelayMs, [request, attempt] { run(request, attempt); });
            return;
        }
        // The transport passes a null task when it refuses a call, hence the checks before reading
        // its request and response.
        LQLog(QStringLiteral("--->%1请求失败，error:%2;\n request:%3;\n response:%4")
                  .arg(attempt->label(), error.description, task ? task->request() : QString(),
                      task ? task->response() : QString()));
        if (attempt->failure)
            attempt->failure(localFailure(attempt->finalNetworkMessage()), -1000);
    };
    // Applies to GET and POST only. Uploads are begun with jsonReply false, so their reply takes
    // the byte decoding in onSuccess.
    const auto responseType
        = attempt->jsonReply ? LQHttpResponseType::Json : LQHttpResponseType::Raw;
    if (attempt->method == QLatin1String("UPLOAD"))
        request->m_task = LQHttpManager::httpUploadRequestWithUrl(
            attempt->url, attempt->params, attempt->parts, attempt->progress, onSuccess, onFailure);
    else if (attempt->method == QLatin1String("GET"))
        request->m_task = LQHttpManager::httpGetRequestWithUrl(
            attempt->url, attempt->params, responseType, onSuccess, onFailure);
    else
        request->m_task = LQHttpManager::httpPostRequestWithUrl(
            attempt->url, attempt->params, responseType, onSuccess, onFailure);
}

// Chooses the one callback to run for a reply that arrived. A callback that was not given is
// skipped without a trace.
void LQHttpHelper::judge(const Attempt &attempt, const LQHttpTaskPtr &task, const QVariant &value)
{
    const QVariantMap reply = value.toMap();
    // toMap turns a list or a number into an empty map, so the type is tested as well. Both those
    // and an empty dictionary end as a local failure with -1000.
    if (value.typeId() != QMetaType::QVariantMap || reply.isEmpty()) {
        LQLog(QStringLiteral("--->%1请求错误，服务器响应数据解析为空; request:%2;\n response:%3")
                  .arg(attempt.label(), task ? task->request() : QString(),
                      task ? task->response() : QString()));
        if (attempt.failure)
            attempt.failure(localFailure(QStringLiteral("未知错误")), -1000);
        return;
    }
    // Callers branch on which callback runs, never on the code.
    const int code = reply.value("code").toInt();
    // A missing or non-numeric code converts to 0 and so counts as failure, while the string "1"
    // converts to 1 and counts as success.
    if (code == 1) {
        if (attempt.success)
            attempt.success(reply, code);
    } else if (attempt.failure) {
        // Here the callback receives the server's own reply and code, unlike the -1000 failures
        // built by localFailure.
        attempt.failure(reply, code);
    }
}

LQHttpRequestPtr LQHttpHelper::postRequestBinaryWithUrl(
    const QString &url, const QVariantMap &params, Success success, Failure failure)
{
    // Leaving out the retry count means a single try; the JSON and GET pairs below follow the same
    // rule.
    return postRequestBinaryWithUrl(url, params, 0, std::move(success), std::move(failure));
}

LQHttpRequestPtr LQHttpHelper::postRequestBinaryWithUrl(
    const QString &url, const QVariantMap &params, int retryTimes, Success success, Failure failure)
{
    return send("POST", url, params, retryTimes, false, std::move(success), std::move(failure));
}

LQHttpRequestPtr LQHttpHelper::postToApi(
    const QString &path, const QVariantMap &params, Success success, Failure failure)
{
    // Takes the overload without a retry count, so a failed API call is reported after one try.
    return postRequestBinaryWithUrl(
        LQServerUrls::api(path), params, std::move(success), std::move(failure));
}

LQHttpRequestPtr LQHttpHelper::postRequestJsonWithUrl(
    const QString &url, const QVariantMap &params, Success success, Failure failure)
{
    return postRequestJsonWithUrl(url, params, 0, std::move(success), std::move(failure));
}

LQHttpRequestPtr LQHttpHelper::postRequestJsonWithUrl(
    const QString &url, const QVariantMap &params, int retryTimes, Success success, Failure failure)
{
    // The true flag asks the transport for parsed JSON and also selects the short network error
    // text.
    return send("POST", url, params, retryTimes, true, std::move(success), std::move(failure));
}

LQHttpRequestPtr LQHttpHelper::getRequestBinaryWithUrl(
    const QString &url, const QVariantMap &params, Success success, Failure failure)
{
    return getRequestBinaryWithUrl(url, params, 0, std::move(success), std::move(failure));
}

LQHttpRequestPtr LQHttpHelper::getRequestBinaryWithUrl(
    const QString &url, const QVariantMap &params, int retryTimes, Success success, Failure failure)
{
    return send("GET", url, params, retryTimes, false, std::move(success), std::move(failure));
}

LQHttpRequestPtr LQHttpHelper::getRequestJsonWithUrl(
    const QString &url, const QVariantMap &params, Success success, Failure failure)
{
    return getRequestJsonWithUrl(url, params, 0, std::move(success), std::move(failure));
}

LQHttpRequestPtr LQHttpHelper::getRequestJsonWithUrl(
    const QString &url, const QVariantMap &params, int retryTimes, Success success, Failure failure)
{
    return send("GET", url, params, retryTimes, true, std::move(success), std::move(failure));
}

// --- Uploads ---------------------------------------------------------------------

LQHttpRequestPtr LQHttpHelper::uploadFiles(const QString &url, const QVariantMap &params,
    const FileMap &files, const QString &fileName, const QString &mimeType,
    const QString &emptyUrlLog, Success success, Failure failure, LQHttpProgress progress)
{
    // Checked here as well as in uploadRequestWithUrl, so that the log names the kind of upload
    // that was refused.
    if (url.isEmpty()) {
        refuseBadParams(emptyUrlLog, failure);
        return nullptr;
    }
    QVariantList parts;
    // QMap iterates in key order, so the parts follow the sorted field names and not the order of
    // insertion.
    for (auto it = files.begin(); it != files.end(); ++it) {
        // Entries without bytes are dropped without a log. If none is left, the upload still goes
        // out with its parameters alone.
        if (it.value().isEmpty())
            continue;
        QVariantMap part { { "Name", it.key() }, { "FileData", it.value() } };
        // An empty name or type is left out of the part, which lets the transport's filePart put
        // in its fallback. The plain data overload relies on this by passing both empty.
        if (!fileName.isEmpty())
            part.insert("FileName", fileName);
        if (!mimeType.isEmpty())
            part.insert("MimeType", mimeType);
        parts.append(part);
    }
    return uploadRequestWithUrl(
        url, params, parts, 0, std::move(success), std::move(failure), std::move(progress));
}

LQHttpRequestPtr LQHttpHelper::uploadImageWithUrl(const QString &url, const QVariantMap &params,
    const FileMap &imgDict, Success success, Failure failure, LQHttpProgress progress)
{
    return uploadFiles(url, params, imgDict, "file_name.jpg", "image/jpeg",
        QStringLiteral("--->HTTP上传图片失败，URL参数为空"), std::move(success), std::move(failure),
        std::move(progress));
}

LQHttpRequestPtr LQHttpHelper::uploadVoiceWithUrl(const QString &url, const QVariantMap &params,
    const FileMap &dataDict, Success success, Failure failure, LQHttpProgress progress)
{
    return uploadFiles(url, params, dataDict, "voice.speex", "application/octet-stream",
        QStringLiteral("--->HTTP上传语音失败，URL参数为空"), std::move(success), std::move(failure),
        std::move(progress));
}

LQHttpRequestPtr LQHttpHelper::uploadTextFileWithUrl(const QString &url, const QVariantMap &params,
    const FileMap &textDict, Success success, Failure failure, LQHttpProgress progress)
{
    return uploadFiles(url, params, textDict, "txt_file_name.txt", "text/plain",
        QStringLiteral("--->HTTP上传请求失败，URL参数为空"), std::move(success), std::move(failure),
        std::move(progress));
}

LQHttpRequestPtr LQHttpHelper::uploadRequestWithUrl(const QString &url, const QVariantMap &params,
    const FileMap &data, Success success, Failure failure, LQHttpProgress progress)
{
    return uploadFiles(url, params, data, {}, {},
        QStringLiteral("--->HTTP上传请求失败，URL参数为空"), std::move(success), std::move(failure),
        std::move(progress));
}

LQHttpRequestPtr LQHttpHelper::uploadRequestWithUrl(const QString &url, const QVariantMap &params,
    const QVariantMap &appendDict, Success success, Failure failure, LQHttpProgress progress)
{
    // An empty dictionary becomes an empty list, not a list holding one empty part, so the
    // parameters are still sent. The transport's own single-dictionary overload would refuse it.
    const QVariantList parts = appendDict.isEmpty() ? QVariantList() : QVariantList { appendDict };
    return uploadRequestWithUrl(
        url, params, parts, 0, std::move(success), std::move(failure), std::move(progress));
}

LQHttpRequestPtr LQHttpHelper::uploadRequestWithUrl(const QString &url, const QVariantMap &params,
    const QVariantList &appendArray, int retryTimes, Success success, Failure failure,
    LQHttpProgress progress)
{
    if (url.isEmpty()) {
        refuseBadParams(QStringLiteral("--->HTTP上传请求失败，URL参数为空"), failure);
        return nullptr;
    }
    // Uploads are the one kind that hands a progress callback to begin; send passes an empty one.
    return begin("UPLOAD", url, params, appendArray, retryTimes, false, std::move(success),
        std::move(failure), std::move(progress));
}

// --- Downloads -----------------------------------------------------------------

LQHttpRequestPtr LQHttpHelper::downloadRequestWithUrl(const QString &url,
    const QString &relativePath, DownloadSuccess success, DownloadFailure failure)
{
    // The shortest form reads the cache, checks no MD5 and does not retry.
    return downloadRequestWithUrl(
        url, relativePath, {}, 0, true, std::move(success), std::move(failure));
}

LQHttpRequestPtr LQHttpHelper::downloadRequestWithUrl(const QString &url,
    const QString &relativePath, bool isReadCache, DownloadSuccess success, DownloadFailure failure)
{
    return downloadRequestWithUrl(
        url, relativePath, {}, 0, isReadCache, std::move(success), std::move(failure));
}

LQHttpRequestPtr LQHttpHelper::downloadRequestWithUrl(const QString &url,
    const QString &relativePath, const QString &md5Check, bool isReadCache, DownloadSuccess success,
    DownloadFailure failure)
{
    return downloadRequestWithUrl(
        url, relativePath, md5Check, 0, isReadCache, std::move(success), std::move(failure));
}

LQHttpRequestPtr LQHttpHelper::downloadRequestWithUrl(const QString &url,
    const QString &relativePath, const QString &md5Check, int retryTimes, bool isReadCache,
    DownloadSuccess success, DownloadFailure failure, LQHttpProgress progress)
{
    // The retry count goes to the downloader with the other settings, so the retry loop in run
    // plays no part in downloads.
    return LQHttpDownloader::start({ .url = url,
        .relativePath = relativePath,
        .md5 = md5Check,
        .retriesLeft = retryTimes,
        .isReadCache = isReadCache,
        .progress = std::move(progress),
        .success = std::move(success),
        .failure = std::move(failure) });
}

// --- Parameters, addresses, replies -----------------------------------------------

bool LQHttpHelper::isServiceUrl(const QString &urlStr)
{
    // Compares the parsed host, so a service domain that merely appears in a path or query does
    // not count.
    const QString host = QUrl(urlStr).host().toLower();
    // An address without a host, such as a relative path, is not a service address.
    if (host.isEmpty())
        return false;
    const QStringList domains
        = platform::Settings::shared().value("service-domains").split(',', Qt::SkipEmptyParts);
    for (QString domain : domains) {
        // Trimming lets the setting hold spaces after its commas. A blank entry must be skipped,
        // as its suffix would be a lone dot.
        domain = domain.trimmed().toLower();
        // The added dot keeps the match on whole labels: for the domain "abc", the hosts "abc" and
        // "x.abc" match but "xabc" does not.
        if (!domain.isEmpty() && (host == domain || host.endsWith('.' + domain)))
            return true;
    }
    return false;
}

QVariantMap LQHttpHelper::addFixedParams(const QVariantMap &params, const QString &urlStr)
{
    if (urlStr.isEmpty()) {
        LQLog(QStringLiteral("--->添加固定参数错误，URL为空"));
        return params;
    }
    // Requests to other hosts keep exactly the caller's parameters, so the device values, uid and
    // token are not added to them.
    if (!isServiceUrl(urlStr))
        return params;
    QVariantMap all {
        { "os", "ios" },
        { "cid", LQDeviceHelper::getChannelId() },
        { "driverid", LQDeviceHelper::getTalkingDeviceID() },
        { "appversion", LQDeviceHelper::getAppVersionNumber() },
        { "cert", LQDeviceHelper::getCertificate() },
        { "idfa", LQDeviceHelper::getAppDeviceID() },
        { "idfv", LQDeviceHelper::getIDFV() },
        { "model", LQDeviceHelper::getDriverModel() },
        { "device", LQDeviceHelper::getDriverMachine() },
    };
    // Read once, when begin builds the Attempt. A retry therefore sends the uid and token of that
    // moment, even if the store has changed since. Empty values are left out instead of being sent
    // blank.
    const auto verify = LQCacheDataShare::shareStore()->userVerifyInfo();
    if (!verify->uid.isEmpty())
        all.insert("uid", verify->uid);
    if (!verify->token.isEmpty())
        all.insert("token", verify->token);
    // Must stay last, because insert overwrites: a caller's "uid" replaces the stored one.
    for (auto it = params.begin(); it != params.end(); ++it)
        all.insert(it.key(), it.value());
    return all;
}

QString LQHttpHelper::checkRequestUrl(const QString &url)
{
    const QString apidns = LQCacheDataShare::shareStore()->apidns();
    if (url.isEmpty() || apidns.isEmpty())
        return url;
    const QStringList hosts
        = platform::Settings::shared().value("api-alt-hosts").split(',', Qt::SkipEmptyParts);
    // The first host in the setting's order that matches decides, and the rest are not tried.
    for (const QString &host : hosts) {
        // Escaping makes the dots in a host match literally; unescaped, a dot would match nearly
        // any character.
        const QRegularExpression leading(
            QStringLiteral("^https://%1").arg(QRegularExpression::escape(host.trimmed())),
            QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch match = leading.match(url);
        if (match.hasMatch())
            return QString(url).replace(match.captured(0), apidns, Qt::CaseInsensitive);
    }
    return url;
}

QVariant LQHttpHelper::parseDictionaryWithResponseObject(const QByteArray &responseObject)
{
    return LQHttpReplyDecoder::parse(responseObject);
}

void LQHttpHelper::monitorNetWorkStatus(std::function<void(int status)> handler)
{
    // The handler and its status numbers pass through unchanged, so their meaning is set by the
    // layer below.
    LQHttpManager::monitorNetWorkStatus(std::move(handler));
}

int LQHttpHelper::getNetworkStatus()
{
    return LQHttpManager::getNetworkStatus();
}

void LQHttpHelper::setNetworkIndicatorEnable(bool enabled)
{
    LQHttpManager::setNetworkIndicatorEnable(enabled);
}
