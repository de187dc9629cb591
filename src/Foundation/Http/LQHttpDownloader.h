#pragma once

#include "LQHttpHelper.h"

#include <QString>

// The facade's file downloads: a relative path from a message names the file
// under <data>/Download (through a temporary file under <data>/Caches/
// Download); the transfer may resume, the MD5 is checked, and two downloads
// of the same file run one after the other. A file longer than its job's
// limit fails while it comes; a failed download leaves no temporary file
// behind, but for the bytes a resumable one may go on from.
class LQHttpDownloader
{
public:
    // The limit of a download whose kind names none.
    static constexpr qint64 kDefaultMaxBytes = 64 * 1024 * 1024;

    struct Job {
        QString url;
        QString relativePath;
        QString md5;
        int retriesLeft = 0;
        bool isReadCache = false;
        qint64 maxBytes = kDefaultMaxBytes;
        LQHttpProgress progress {};
        LQHttpHelper::DownloadSuccess success {};
        LQHttpHelper::DownloadFailure failure {};
    };

    static LQHttpRequestPtr start(Job job);

    static QString downloadDir();
    static QString cacheDir();
    // A key that is a plain file name stays; anything else (folders, "..",
    // odd characters) becomes the MD5 of the key plus its plain extension.
    static QString safeFileName(const QString &relativePath);

private:
    struct State;
    static void run(const std::shared_ptr<State> &state);
    static void transfer(const std::shared_ptr<State> &state);
    static void finish(const std::shared_ptr<State> &state);
    static void checkDownloaded(const std::shared_ptr<State> &state, const LQHttpTaskPtr &task);
    static void fail(
        const std::shared_ptr<State> &state, const LQHttpTaskPtr &task, const LQHttpError &error);
};
