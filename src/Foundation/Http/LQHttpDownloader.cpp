/*
 * Fetches a file into a temporary path, moves it to its final path, checks its MD5 and reports the
 * outcome. start() builds the state and either runs at once or queues behind a run with the same
 * final path; run() answers from a file already on disk or goes on to transfer(), and
 * checkDownloaded() or fail() ends the job. A run that holds the slot must pass through finish(),
 * which starts the next waiting one; otherwise that path stays blocked. The table of busy paths
 * has no lock, so these steps must stay on one thread.
 */
#include "LQHttpDownloader.h"

#include "Conversions.h"
#include "LQFileHelper.h"
#include "LQHttpManager.h"
#include "LQHttpTask.h"
#include "Log.h"
#include "Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QUrl>

#include <deque>

namespace
{

// Final paths with a download running, each with the runs waiting for it.
QHash<QString, std::deque<std::function<void()>>> &busyPaths()
{
    // An entry with an empty queue means one run is active and none waits; no entry means the path
    // is free.
    static QHash<QString, std::deque<std::function<void()>>> busy;
    return busy;
}

bool isInside(const QString &path, const QString &folder)
{
    // The trailing slash keeps a sibling such as "/data/Download2" from passing as inside
    // "/data/Download".
    return QDir::cleanPath(path).startsWith(QDir::cleanPath(folder) + '/');
}

const QString kCheckFailed = QStringLiteral("下载文件失败, 移动或者校验md5失败");

} // namespace

// One job's state, kept alive by the transfer callbacks, the retry timer and the waiting queue.
// finalPath is also the key in the busy table.
struct LQHttpDownloader::State {
    Job job;
    QString url;
    QString finalPath;
    QString tempPath;
    LQHttpRequestPtr request = std::make_shared<LQHttpRequest>();
    bool holdsSlot = false; // this run owns its final path now
    bool finished = false;
};

QString LQHttpDownloader::downloadDir()
{
    return platform::Settings::shared().dataDir() + QStringLiteral("/Download");
}

QString LQHttpDownloader::cacheDir()
{
    return platform::Settings::shared().dataDir() + QStringLiteral("/Caches/Download");
}

QString LQHttpDownloader::safeFileName(const QString &relativePath)
{
    // At most 128 characters, not starting with a dot. "gift_1.zip" stays as it is, while
    // "a/b.png" becomes the MD5 of the whole key plus ".png", so equal names in different folders
    // stay apart.
    static const QRegularExpression plainName(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9_-][A-Za-z0-9._-]{0,127}")));
    if (plainName.match(relativePath).hasMatch() && !relativePath.contains(QLatin1String("..")))
        return relativePath;
    static const QRegularExpression plainSuffix(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9]{1,8}")));
    const QString suffix = QFileInfo(relativePath).suffix();
    const QString hashed = Conversions::md5String(relativePath);
    return plainSuffix.match(suffix).hasMatch() ? hashed + '.' + suffix : hashed;
}

// Returns null after calling failure when the job is refused. If a matching file is already on
// disk, success can run before this method returns.
LQHttpRequestPtr LQHttpDownloader::start(Job job)
{
    if (job.url.isEmpty() || job.relativePath.isEmpty()) {
        LQLog(QStringLiteral("--->HTTP下载请求失败，dnsUrl或者relativePath参数为空"));
        if (job.failure)
            job.failure(nullptr, lqHttpNullValueError());
        return nullptr;
    }
    auto state = std::make_shared<State>();
    const QString name = safeFileName(job.relativePath);
    state->finalPath = downloadDir() + '/' + name;
    state->tempPath = cacheDir() + '/' + name;
    if (!isInside(state->finalPath, downloadDir()) || !isInside(state->tempPath, cacheDir())) {
        LQLog(QStringLiteral("--->HTTP下载请求失败，relativePath不合法"));
        if (job.failure)
            job.failure(nullptr, lqHttpNullValueError());
        return nullptr;
    }
    QString url = job.url;
    if (!url.contains(job.relativePath))
        url += (url.endsWith('/') ? QString() : QStringLiteral("/"))
            + QUrl::toPercentEncoding(job.relativePath);
    url = LQHttpHelper::checkRequestUrl(url);
    state->url = LQHttpManager::getHttUrl(url, LQHttpHelper::addFixedParams({}, url));
    state->job = std::move(job);
    // A cancelled download lets the next one of the same file go.
    state->request->m_onCancel = [weak = std::weak_ptr<State>(state)] {
        // The state owns the request, so a strong pointer in this callback would form a cycle.
        auto alive = weak.lock();
        // A run still waiting holds nothing; run() sees the cancellation when its turn comes and
        // passes the slot on.
        if (!alive || !alive->holdsSlot)
            return;
        if (!alive->job.isReadCache)
            LQFileHelper::deleteFileAtPath(alive->tempPath);
        finish(alive);
    };

    auto &busy = busyPaths();
    if (busy.contains(state->finalPath)) {
        busy[state->finalPath].push_back([state] {
            state->holdsSlot = true;
            run(state);
        });
        return state->request;
    }
    busy.insert(state->finalPath, {});
    state->holdsSlot = true;
    run(state);
    return state->request;
}

void LQHttpDownloader::finish(const std::shared_ptr<State> &state)
{
    // A cancelled run can get here again when its transfer reports back; a second pass would
    // release the slot of the run after it.
    if (std::exchange(state->finished, true))
        return;
    state->request->m_onCancel = nullptr;
    auto &busy = busyPaths();
    auto it = busy.find(state->finalPath);
    if (it == busy.end())
        return;
    if (it->empty()) {
        busy.erase(it);
        return;
    }
    // The entry stays in the table while the next run works, so a new start() still queues. The
    // iterator is not used after next(), which may change the table.
    std::function<void()> next = std::move(it->front());
    it->pop_front();
    next();
}

void LQHttpDownloader::run(const std::shared_ptr<State> &state)
{
    if (state->request->isCancelled()) {
        finish(state);
        return;
    }
    if (LQFileHelper::isExistFileAtPath(state->finalPath)) {
        // A run that waited for the same file can end here without a transfer, with a null task.
        // Without an MD5, existence is enough; a file that does not match is deleted and fetched
        // again.
        if (state->job.md5.isEmpty()
            || LQFileHelper::checkFileWithMd5(state->job.md5, state->finalPath)) {
            // The slot is released before the callback, so a callback that starts the same file
            // again does not queue behind its own finished run.
            finish(state);
            if (state->job.success)
                state->job.success(nullptr, state->finalPath);
            return;
        }
        LQFileHelper::deleteFileAtPath(state->finalPath);
    }
    LQFileHelper::createDirectoryAtPath(state->finalPath, false);
    LQFileHelper::createDirectoryAtPath(state->tempPath, false);
    transfer(state);
}

void LQHttpDownloader::transfer(const std::shared_ptr<State> &state)
{
    if (state->request->isCancelled()) {
        finish(state);
        return;
    }
    auto onSuccess = [state](const LQHttpTaskPtr &task, const QVariant &) {
        state->request->m_task = nullptr;
        checkDownloaded(state, task);
    };
    auto onFailure = [state](const LQHttpTaskPtr &task, const LQHttpError &error) {
        state->request->m_task = nullptr;
        if (state->request->isCancelled()) {
            finish(state);
            return;
        }
        // A file too long stays too long: no retry.
        if (state->job.retriesLeft > 0 && error.code != lqHttpTooLargeError(0).code) {
            LQLog(QStringLiteral("--->下载文件失败, 网络错误, 3秒后重新尝试"));
            // Network errors and failed checks draw on the same count: retriesLeft 2 allows at
            // most three transfers.
            --state->job.retriesLeft;
            // The slot stays held during the delay, so queued runs wait through the retries as
            // well.
            state->request->m_retry = platform::RunLoop::main().after(
                LQHttpHelper::kRetryDelayMs, [state] { transfer(state); });
            return;
        }
        LQLog(QStringLiteral("--->下载文件失败, 网络错误:%1").arg(error.description));
        fail(state, task, error);
    };
    state->request->m_task = LQHttpManager::httpDownloadRequestWithUrl(state->url, state->tempPath,
        state->job.isReadCache, state->job.progress, onSuccess, onFailure, state->job.maxBytes);
}

void LQHttpDownloader::checkDownloaded(
    const std::shared_ptr<State> &state, const LQHttpTaskPtr &task)
{
    if (state->request->isCancelled()) {
        finish(state);
        return;
    }
    const bool moved = LQFileHelper::moveFileAtPath(state->tempPath, state->finalPath);
    if (moved
        && (state->job.md5.isEmpty()
            || LQFileHelper::checkFileWithMd5(state->job.md5, state->finalPath))) {
        finish(state);
        if (state->job.success)
            state->job.success(task, state->finalPath);
        return;
    }
    // Either the move or the check may have failed, so both paths are cleared; the retry follows
    // at once and starts from nothing.
    LQFileHelper::deleteFileAtPath(state->tempPath);
    LQFileHelper::deleteFileAtPath(state->finalPath);
    if (state->job.retriesLeft > 0) {
        LQLog(QStringLiteral("--->下载文件失败, 移动或者校验md5失败, 重新尝试下载"));
        --state->job.retriesLeft;
        transfer(state);
        return;
    }
    LQLog(QStringLiteral("--->下载文件失败, 移动或者校验md5失败"));
    fail(state, task, { kCheckFailed, -1000, kCheckFailed });
}

void LQHttpDownloader::fail(
    const std::shared_ptr<State> &state, const LQHttpTaskPtr &task, const LQHttpError &error)
{
    // Only bytes a later run may resume from are worth keeping.
    const bool resumable = state->job.isReadCache && error.code != lqHttpTooLargeError(0).code
        && QFileInfo(state->tempPath).size() > 0;
    // Deleting comes before finish(), since the next run writes to the same temporary path.
    if (!resumable)
        LQFileHelper::deleteFileAtPath(state->tempPath);
    finish(state);
    if (state->job.failure)
        state->job.failure(task, error);
}
