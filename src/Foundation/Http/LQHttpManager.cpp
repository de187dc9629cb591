/*
 * Builds the Qt requests for GET, POST, multipart upload and download to a file. Short overloads
 * fill in defaults and end in one full form per kind, which refuses empty arguments, creates the
 * network reply and hands it to LQHttpTask::start with the callbacks and settings for reading it.
 * Retries and the meaning of a reply's code are left to the caller. A refusal runs the failure
 * callback inside the call and returns null. The file at a download's cache path is what one call
 * can take over from an earlier one.
 */
#include "LQHttpManager.h"

#include "LQHttpEncoding.h"
#include "Log.h"
#include "NetworkAccess.h"
#include "PrivateFiles.h"
#include "Reachability.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>

namespace
{

// Used when the caller gives no positive timeout.
constexpr int kDefaultTimeoutMs = 30'000;
constexpr int kDownloadTimeoutMs = 60'000;

// No reply exists at this point, so the callback gets a null task and must test it before use.
void refuse(const LQHttpFailure &failure)
{
    if (failure)
        failure(nullptr, lqHttpNullValueError());
}

QNetworkRequest makeRequest(const QUrl &url, int timeoutMs)
{
    QNetworkRequest request(url);
    // Qt counts this as time without any data moving, not as total time, so a slow transfer that
    // keeps moving is not cut off.
    request.setTransferTimeout(timeoutMs);
    return request;
}

// A plain form field: it has no file name, which is what sets it apart from a file part for the
// receiver.
QHttpPart textPart(const QString &name, const QString &value)
{
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
        QStringLiteral("form-data; name=\"%1\"").arg(name));
    part.setBody(value.toUtf8());
    return part;
}

// Expects a dictionary with bytes, which the upload loop has already checked. With "FileData"
// alone, the part is named "file", its file name is "fileName.data" and its type is
// "application/octet-stream".
QHttpPart filePart(const QVariantMap &attachment)
{
    // A missing key converts to an empty string, so an absent value and a blank one both take the
    // fallback.
    const auto text = [&](const char *key, const char *fallback) {
        const QString value = attachment.value(key).toString();
        return value.isEmpty() ? QString::fromLatin1(fallback) : value;
    };
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
        QStringLiteral("form-data; name=\"%1\"; filename=\"%2\"")
            .arg(text("Name", "file"), text("FileName", "fileName.data")));
    part.setHeader(
        QNetworkRequest::ContentTypeHeader, text("MimeType", "application/octet-stream"));
    part.setBody(attachment.value("FileData").toByteArray());
    return part;
}

} // namespace

// Used by the GET and POST overloads that take no list of their own. The list is built on first
// use and lives until the program ends, so the returned reference stays valid.
const QStringList &LQHttpManager::defaultContentTypes()
{
    static const QStringList types { "application/json", "text/json", "text/plain", "text/html" };
    return types;
}

// --- GET and POST --------------------------------------------------------

LQHttpTaskPtr LQHttpManager::httpGetRequestWithUrl(
    const QString &url, LQHttpSuccess success, LQHttpFailure failure)
{
    return httpGetRequestWithUrl(url, {}, std::move(success), std::move(failure));
}

LQHttpTaskPtr LQHttpManager::httpGetRequestWithUrl(
    const QString &url, const QVariantMap &params, LQHttpSuccess success, LQHttpFailure failure)
{
    // The defaults are form parameters and a raw reply, so success receives undecoded bytes unless
    // a response type is chosen.
    return httpGetRequestWithUrl(url, params, LQHttpRequestType::Form, LQHttpResponseType::Raw,
        std::move(success), std::move(failure));
}

LQHttpTaskPtr LQHttpManager::httpGetRequestWithUrl(const QString &url, const QVariantMap &params,
    LQHttpRequestType requestType, LQHttpSuccess success, LQHttpFailure failure)
{
    return httpGetRequestWithUrl(
        url, params, requestType, LQHttpResponseType::Raw, std::move(success), std::move(failure));
}

LQHttpTaskPtr LQHttpManager::httpGetRequestWithUrl(const QString &url, const QVariantMap &params,
    LQHttpResponseType responseType, LQHttpSuccess success, LQHttpFailure failure)
{
    return httpGetRequestWithUrl(
        url, params, LQHttpRequestType::Form, responseType, std::move(success), std::move(failure));
}

LQHttpTaskPtr LQHttpManager::httpGetRequestWithUrl(const QString &url, const QVariantMap &params,
    LQHttpRequestType requestType, LQHttpResponseType responseType, LQHttpSuccess success,
    LQHttpFailure failure)
{
    // The 0 does not mean an instant timeout; send reads it as a request for the default of 30
    // seconds.
    return httpGetRequestWithUrl(url, params, 0, requestType, responseType, defaultContentTypes(),
        std::move(success), std::move(failure));
}

LQHttpTaskPtr LQHttpManager::httpGetRequestWithUrl(const QString &url, const QVariantMap &params,
    float timeoutSec, LQHttpRequestType requestType, LQHttpResponseType responseType,
    const QStringList &contentTypes, LQHttpSuccess success, LQHttpFailure failure)
{
    // The shorter GET overloads all pass through here, so this one check covers them and the log
    // can name the method.
    if (url.isEmpty()) {
        LQLog(QStringLiteral("--->HTTP GET请求错误，url参数为空"));
        refuse(failure);
        return nullptr;
    }
    return send("GET", url, params, timeoutSec, requestType, responseType, contentTypes,
        std::move(success), std::move(failure));
}

LQHttpTaskPtr LQHttpManager::httpPostRequestWithUrl(
    const QString &url, LQHttpSuccess success, LQHttpFailure failure)
{
    return httpPostRequestWithUrl(url, {}, std::move(success), std::move(failure));
}

LQHttpTaskPtr LQHttpManager::httpPostRequestWithUrl(
    const QString &url, const QVariantMap &params, LQHttpSuccess success, LQHttpFailure failure)
{
    // Without a request type, the parameters travel as a form-encoded body.
    return httpPostRequestWithUrl(url, params, LQHttpRequestType::Form, LQHttpResponseType::Raw,
        std::move(success), std::move(failure));
}

LQHttpTaskPtr LQHttpManager::httpPostRequestWithUrl(const QString &url, const QVariantMap &params,
    LQHttpRequestType requestType, LQHttpSuccess success, LQHttpFailure failure)
{
    return httpPostRequestWithUrl(
        url, params, requestType, LQHttpResponseType::Raw, std::move(success), std::move(failure));
}

LQHttpTaskPtr LQHttpManager::httpPostRequestWithUrl(const QString &url, const QVariantMap &params,
    LQHttpResponseType responseType, LQHttpSuccess success, LQHttpFailure failure)
{
    return httpPostRequestWithUrl(
        url, params, LQHttpRequestType::Form, responseType, std::move(success), std::move(failure));
}

LQHttpTaskPtr LQHttpManager::httpPostRequestWithUrl(const QString &url, const QVariantMap &params,
    LQHttpRequestType requestType, LQHttpResponseType responseType, LQHttpSuccess success,
    LQHttpFailure failure)
{
    // Fills in the same timeout and content types as the GET chain.
    return httpPostRequestWithUrl(url, params, 0, requestType, responseType, defaultContentTypes(),
        std::move(success), std::move(failure));
}

LQHttpTaskPtr LQHttpManager::httpPostRequestWithUrl(const QString &url, const QVariantMap &params,
    float timeoutSec, LQHttpRequestType requestType, LQHttpResponseType responseType,
    const QStringList &contentTypes, LQHttpSuccess success, LQHttpFailure failure)
{
    // Stops the call before send, which takes the address as already checked.
    if (url.isEmpty()) {
        LQLog(QStringLiteral("--->HTTP POST请求错误，url参数为空"));
        refuse(failure);
        return nullptr;
    }
    return send("POST", url, params, timeoutSec, requestType, responseType, contentTypes,
        std::move(success), std::move(failure));
}

// Common end of GET and POST: it picks the timeout, encodes the parameters to suit the method and
// starts the task.
LQHttpTaskPtr LQHttpManager::send(const QString &method, const QString &url,
    const QVariantMap &params, float timeoutSec, LQHttpRequestType requestType,
    LQHttpResponseType responseType, const QStringList &contentTypes, LQHttpSuccess success,
    LQHttpFailure failure)
{
    printHttpWithUrl(url, params);
    // Seconds become milliseconds: 1.5 gives 1500, while 0 and negative values give 30000.
    const int timeoutMs = timeoutSec > 0 ? int(timeoutSec * 1000) : kDefaultTimeoutMs;
    auto &manager = platform::NetworkAccess::manager();
    QNetworkReply *reply = nullptr;
    // A GET carries its parameters in the query, so the request type matters only in the POST
    // branch.
    if (method == QLatin1String("GET")) {
        reply = manager.get(makeRequest(QUrl(getHttUrl(url, params)), timeoutMs));
    } else {
        QNetworkRequest request = makeRequest(QUrl(url), timeoutMs);
        QByteArray body;
        // The header and the body are set together in each case because the server decodes the
        // body by its declared type; a new type must change both.
        switch (requestType) {
        case LQHttpRequestType::Json:
            request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
            body = LQHttpEncoding::jsonBody(params);
            break;
        case LQHttpRequestType::PropertyList:
            request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-plist");
            body = LQHttpEncoding::propertyListBody(params);
            break;
        // Catches the form type and any value without a case of its own.
        default:
            request.setHeader(
                QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
            body = LQHttpEncoding::formBody(params);
        }
        reply = platform::NetworkAccess::post(request, body);
    }
    // The task gets the address and the parameters apart, so for a GET the url here lacks the
    // query that was sent. The callbacks are moved in and must not be used after this.
    return LQHttpTask::start(reply,
        { .method = method,
            .url = QUrl(url),
            .params = params,
            .responseType = responseType,
            .acceptedTypes = contentTypes,
            .success = std::move(success),
            .failure = std::move(failure) });
}

// --- Upload ----------------------------------------------------------------

LQHttpTaskPtr LQHttpManager::httpUploadRequestWithUrl(const QString &url, const QVariantMap &params,
    const QVariantMap &appendDict, LQHttpSuccess success, LQHttpFailure failure)
{
    return httpUploadRequestWithUrl(
        url, params, appendDict, LQHttpProgress(), std::move(success), std::move(failure));
}

LQHttpTaskPtr LQHttpManager::httpUploadRequestWithUrl(const QString &url, const QVariantMap &params,
    const QVariantMap &appendDict, LQHttpProgress progress, LQHttpSuccess success,
    LQHttpFailure failure)
{
    // This overload insists on an attachment. The list overload does not: an empty list there
    // still sends the parameters.
    if (url.isEmpty() || appendDict.isEmpty()) {
        LQLog(QStringLiteral("--->HTTP上传请求失败，url参数或者appendDict为空"));
        refuse(failure);
        return nullptr;
    }
    // Wrapped as a list of one, so that single and multiple attachments share the same building
    // code.
    return httpUploadRequestWithUrl(url, params, QVariantList { appendDict }, std::move(progress),
        std::move(success), std::move(failure));
}

LQHttpTaskPtr LQHttpManager::httpUploadRequestWithUrl(const QString &url, const QVariantMap &params,
    const QVariantList &appendArray, LQHttpSuccess success, LQHttpFailure failure)
{
    return httpUploadRequestWithUrl(
        url, params, appendArray, LQHttpProgress(), std::move(success), std::move(failure));
}

LQHttpTaskPtr LQHttpManager::httpUploadRequestWithUrl(const QString &url, const QVariantMap &params,
    const QVariantList &appendArray, LQHttpProgress progress, LQHttpSuccess success,
    LQHttpFailure failure)
{
    if (url.isEmpty()) {
        LQLog(QStringLiteral("--->HTTP上传请求失败，url参数为空"));
        refuse(failure);
        return nullptr;
    }
    printHttpWithUrl(url, params);
    // Created without a parent because the reply that will own it does not exist yet.
    auto *multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    // The parameters go in first, in key order, and the files follow in the order of the list.
    for (auto it = params.begin(); it != params.end(); ++it)
        multipart->append(textPart(it.key(), LQHttpEncoding::valueText(it.value())));
    for (const QVariant &element : appendArray) {
        const QVariantMap attachment = element.toMap();
        // An element that is not a dictionary also converts to an empty map and is skipped here.
        if (attachment.isEmpty()) {
            LQLog(QStringLiteral("--->HTTP上传请求警告，数组中附加数据字典为空"));
            continue;
        }
        // An element without bytes is skipped, not treated as an error: of three elements with the
        // second one empty, two are sent.
        if (attachment.value("FileData").toByteArray().isEmpty()) {
            LQLog(QStringLiteral("--->HTTP上传请求警告，fileData为空"));
            continue;
        }
        multipart->append(filePart(attachment));
    }
    // The request is built without makeRequest, so it sets no transfer timeout of its own. Qt adds
    // the multipart content type with its boundary, so no such header is set here.
    QNetworkReply *reply
        = platform::NetworkAccess::manager().post(QNetworkRequest(QUrl(url)), multipart);
    // Qt reads the parts while sending, so they must live as long as the reply. As its child, the
    // multipart is deleted together with it.
    multipart->setParent(reply);
    // The response type and accepted types are not named, so the task's own defaults apply.
    return LQHttpTask::start(reply,
        { .method = QStringLiteral("POST"),
            .url = QUrl(url),
            .params = params,
            .success = std::move(success),
            .failure = std::move(failure),
            .progress = std::move(progress) });
}

// --- Download --------------------------------------------------------------

LQHttpTaskPtr LQHttpManager::httpDownloadRequestWithUrl(
    const QString &url, const QString &cachePath, LQHttpSuccess success, LQHttpFailure failure)
{
    // Passing false for isReadCache means that a file already at the cache path is deleted and the
    // download starts from zero.
    return httpDownloadRequestWithUrl(
        url, cachePath, false, LQHttpProgress(), std::move(success), std::move(failure));
}

LQHttpTaskPtr LQHttpManager::httpDownloadRequestWithUrl(const QString &url,
    const QString &cachePath, LQHttpProgress progress, LQHttpSuccess success, LQHttpFailure failure)
{
    return httpDownloadRequestWithUrl(
        url, cachePath, false, std::move(progress), std::move(success), std::move(failure));
}

LQHttpTaskPtr LQHttpManager::httpDownloadRequestWithUrl(const QString &url,
    const QString &cachePath, bool isReadCache, LQHttpSuccess success, LQHttpFailure failure)
{
    return httpDownloadRequestWithUrl(
        url, cachePath, isReadCache, LQHttpProgress(), std::move(success), std::move(failure));
}

LQHttpTaskPtr LQHttpManager::httpDownloadRequestWithUrl(const QString &url,
    const QString &cachePath, bool isReadCache, LQHttpProgress progress, LQHttpSuccess success,
    LQHttpFailure failure, qint64 maxBytes)
{
    // Checked before any folder or file is touched, so a refused call leaves the disk as it was.
    if (url.isEmpty() || cachePath.isEmpty()) {
        LQLog(QStringLiteral("--->HTTP下载失败，urlStr或者cachePath参数为空"));
        refuse(failure);
        return nullptr;
    }
    printHttpWithUrl(url, {});
    // The folder has to exist before the task can write to a file in it.
    platform::PrivateFiles::makeFolder(QFileInfo(cachePath).absolutePath());
    qint64 offset = 0;
    // Resuming keeps what an earlier download left at this path; a fresh start removes it, so old
    // bytes cannot mix with new ones.
    if (isReadCache)
        offset = prepareResumeFile(cachePath);
    else
        QFile::remove(cachePath);
    QNetworkRequest request = makeRequest(QUrl(url), kDownloadTimeoutMs);
    // isReadCache concerns the file at cachePath. Qt's own HTTP cache is bypassed in both cases,
    // so the bytes come from the network.
    request.setAttribute(
        QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // The open-ended range asks for everything from the offset on: offset 999 sends "bytes=999-".
    // At offset 0 no range is sent and the whole file is requested.
    if (offset > 0)
        request.setRawHeader("Range", "bytes=" + QByteArray::number(offset) + '-');
    QNetworkReply *reply = platform::NetworkAccess::manager().get(request);
    // resumeOffset must equal the start of the range sent above, since it tells the task how much
    // of the file is already there.
    return LQHttpTask::start(reply,
        { .method = QStringLiteral("GET"),
            .url = QUrl(url),
            .success = std::move(success),
            .failure = std::move(failure),
            .progress = std::move(progress),
            .filePath = cachePath,
            .resumeOffset = offset,
            .maxBytes = maxBytes });
}

// Shortens a partial file by one byte and returns its new length as the offset: 1000 bytes become
// 999, and fetching goes on from 999. If the file was in fact complete, a range starting at its
// end would be refused by the server, while this one still has a byte to return.
qint64 LQHttpManager::prepareResumeFile(const QString &path)
{
    QFile file(path);
    // A missing file reports size 0. A file of one byte would be cut to nothing, so it gives no
    // offset either.
    const qint64 size = file.size();
    if (size <= 1)
        return 0;
    // The last byte is always fetched again.
    if (!file.resize(size - 1)) {
        // If the file cannot be cut, its length would no longer fit the offset, so it is removed
        // and the download starts over.
        file.remove();
        return 0;
    }
    return size - 1;
}

// --- Addresses and reachability -----------------------------------------------

QString LQHttpManager::getHttUrl(const QString &url, const QVariantMap &params)
{
    // An empty address gives an empty string, so the parameters are never turned into a query
    // without an address.
    if (url.isEmpty()) {
        LQLog(QStringLiteral("--->拼接Http请求地址错误，url参数为空"));
        return {};
    }
    return LQHttpEncoding::urlWithQuery(url, params);
}

// Writes nothing for an address that is not empty, so neither the address nor the parameters reach
// the log from here.
void LQHttpManager::printHttpWithUrl(const QString &url, const QVariantMap &params)
{
    if (url.isEmpty())
        LQLog(QStringLiteral("--->打印URL信息错误，url参数为空"));
}

void LQHttpManager::monitorNetWorkStatus(std::function<void(int status)> handler)
{
    // The handler is moved on to the platform layer, which decides when it runs and with which
    // status.
    platform::Reachability::monitor(std::move(handler));
}

int LQHttpManager::getNetworkStatus()
{
    return platform::Reachability::status();
}

// Calling this has no effect for either value.
void LQHttpManager::setNetworkIndicatorEnable(bool)
{
    // A desktop has no network-activity indicator.
}
