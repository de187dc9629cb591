/*
 * Carries one transfer from an attached reply to its success or failure callback. Reply signals go
 * through the header step first; then the body is either streamed into a file chunk by chunk or
 * decoded whole at the end. m_finished is the shared gate: cancel, fail and release set it, and
 * later signals return early on it. The connected lambdas hold a shared pointer, so the task lives
 * as long as its reply's connections.
 */
#include "LQHttpTask.h"

#include "ImageBounds.h"
#include "LQHttpEncoding.h"
#include "NetworkAccess.h"
#include "PrivateFiles.h"

#include <QImage>
#include <QJsonDocument>

namespace
{
constexpr qsizetype kLoggedBodyBytes = 512;
constexpr qint64 kFileReadBufferBytes = 256 * 1024;
} // namespace

LQHttpTask::LQHttpTask(Config config)
    : m_config(std::move(config))
{
}

LQHttpTask::~LQHttpTask()
{
    // A finished task has already scheduled its reply for deletion in release(), so only an
    // unfinished one has a transfer to stop.
    if (m_reply && !m_finished)
        platform::NetworkAccess::abort(m_reply);
}

LQHttpTaskPtr LQHttpTask::start(QNetworkReply *reply, Config config)
{
    LQHttpTaskPtr task(new LQHttpTask(std::move(config)));
    // attach() calls shared_from_this(), which needs an owning shared_ptr, so it cannot run inside
    // the constructor.
    task->attach(reply);
    return task;
}

void LQHttpTask::attach(QNetworkReply *reply)
{
    m_reply = reply;
    if (!m_config.filePath.isEmpty()) {
        m_file.setFileName(m_config.filePath);
        // ReadWrite opens without truncating, so the bytes to resume from survive; resize then
        // cuts the file to exactly resumeOffset (0 empties it) and seek puts the next write there.
        if (!m_file.open(QIODevice::ReadWrite, platform::PrivateFiles::kFileMode)
            || !m_file.resize(m_config.resumeOffset) || !m_file.seek(m_config.resumeOffset)) {
            const QString why = m_file.errorString();
            // Report from the loop, as every other completion.
            QMetaObject::invokeMethod(
                reply,
                [self = shared_from_this(), why] {
                    self->fail({ QStringLiteral("file"), -1000, why });
                },
                Qt::QueuedConnection);
            return;
        }
    }
    // A file's bytes go to the disk as they come: the transfer waits for them
    // rather than gathering the body in memory.
    if (!m_config.filePath.isEmpty())
        reply->setReadBufferSize(kFileReadBufferBytes);
    // The connections hold the task until the reply is gone.
    auto self = shared_from_this();
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [self] { self->onMetaData(); });
    QObject::connect(reply, &QNetworkReply::finished, reply, [self] { self->onFinished(); });
    if (!m_config.filePath.isEmpty()) {
        QObject::connect(reply, &QNetworkReply::readyRead, reply, [self] { self->onReadyRead(); });
        QObject::connect(
            reply, &QNetworkReply::downloadProgress, reply, [self](qint64 done, qint64 total) {
                // The signal counts this transfer alone, so kept bytes are added to both figures:
                // with 1000 kept, 200 of 500 is reported as 1200 of 1500. A negative total means
                // unknown and passes unchanged.
                if (self->m_config.progress && self->validStatus()) {
                    const qint64 offset = self->m_config.resumeOffset;
                    self->m_config.progress(quint64(done - self->m_lastProgress), done + offset,
                        total < 0 ? total : total + offset);
                }
                self->m_lastProgress = done;
            });
    } else {
        QObject::connect(
            reply, &QNetworkReply::uploadProgress, reply, [self](qint64 done, qint64 total) {
                // A repeated or smaller count is not reported, since the unsigned step would wrap
                // to a huge number.
                if (self->m_config.progress && done > self->m_lastProgress)
                    self->m_config.progress(quint64(done - self->m_lastProgress), done, total);
                self->m_lastProgress = done;
            });
    }
}

QByteArray LQHttpTask::responseHeader(const QByteArray &name) const
{
    for (const auto &[key, value] : m_headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

QString LQHttpTask::request() const
{
    return QStringLiteral("%1 %2 %3")
        .arg(m_config.method, m_config.url.toString(),
            QString::fromUtf8(LQHttpEncoding::jsonBody(m_config.params)));
}

QString LQHttpTask::response() const
{
    return QStringLiteral("status %1, %2")
        .arg(m_status)
        .arg(QString::fromLatin1(responseHeader("Content-Type")));
}

void LQHttpTask::cancel()
{
    // Callbacks are dropped and m_finished is set before the abort, so a finished signal raised
    // from within it finds nothing to do.
    m_config.success = {};
    m_config.failure = {};
    m_config.progress = {};
    const bool running = !m_finished;
    m_finished = true;
    if (m_reply && running)
        platform::NetworkAccess::abort(m_reply);
    release();
}

void LQHttpTask::onMetaData()
{
    // Called from three handlers but acts once: a second pass would reread the status and lose the
    // -206 mark set below.
    if (m_metaSeen || !m_reply)
        return;
    m_metaSeen = true;
    m_status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    m_headers = m_reply->rawHeaderPairs();
    if (m_config.filePath.isEmpty() || !validStatus())
        return;
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    // The length of a 206 covers only the rest: 1000 kept bytes plus a length of 500 are checked
    // as 1500.
    const qint64 before = m_status == 206 ? m_config.resumeOffset : 0;
    if (length.isValid() && exceedsMaxBytes(before + length.toLongLong())) {
        fail(lqHttpTooLargeError(m_config.maxBytes));
        return;
    }
    if (m_config.resumeOffset == 0)
        return;
    // A resumed download keeps its bytes only for the range it asked for;
    // any other answer is the whole file, written from the start.
    const QByteArray expected = "bytes " + QByteArray::number(m_config.resumeOffset) + '-';
    // With resumeOffset 1000 the header must start with "bytes 1000-"; its end and total are not
    // compared.
    if (m_status == 206 && responseHeader("Content-Range").startsWith(expected))
        return;
    m_config.resumeOffset = 0;
    m_file.resize(0);
    m_file.seek(0);
    // A negative status fails validStatus(), so no chunk is written, and refusal() can tell this
    // case from a plain 206.
    if (m_status == 206) // a range we did not ask for: refuse it
        m_status = -206;
}

void LQHttpTask::onReadyRead()
{
    if (!m_reply)
        return;
    onMetaData();
    if (m_finished || !validStatus())
        return;
    // Checked before writing, which also catches bodies that announced no length: at position 900
    // with 200 bytes waiting, a limit of 1000 fails.
    if (exceedsMaxBytes(m_file.pos() + m_reply->bytesAvailable())) {
        fail(lqHttpTooLargeError(m_config.maxBytes));
        return;
    }
    const QByteArray chunk = m_reply->readAll();
    if (m_file.write(chunk) != chunk.size())
        fail({ QStringLiteral("file"), -1000, m_file.errorString() });
}

std::optional<LQHttpError> LQHttpTask::refusal() const
{
    if (m_status == -206)
        return LQHttpError { QStringLiteral("http range"), 206,
            QStringLiteral("unexpected Content-Range") };
    // Qt also sets an error for statuses such as 404. The network error is therefore chosen only
    // when no status came (0) or the status was good, as when a connection drops mid-body; a 404
    // falls through to the status error.
    if (m_reply->error() != QNetworkReply::NoError && (m_status == 0 || validStatus()))
        return LQHttpError { QStringLiteral("network"), int(m_reply->error()),
            m_reply->errorString() };
    if (!validStatus())
        return LQHttpError { QStringLiteral("http status"), m_status,
            QStringLiteral("status %1").arg(m_status) };
    return std::nullopt;
}

std::optional<QVariant> LQHttpTask::decode(const QByteArray &body, LQHttpError *error) const
{
    // "Application/JSON; charset=utf-8" is compared as "application/json", so accepted types must
    // be lower case. An empty body skips the type check but still goes to its decoder.
    const QByteArray type = responseHeader("Content-Type").split(';').value(0).trimmed().toLower();
    if (!m_config.acceptedTypes.isEmpty() && !body.isEmpty()
        && !m_config.acceptedTypes.contains(QString::fromLatin1(type))) {
        *error = { QStringLiteral("content type"), -1016,
            QStringLiteral("unacceptable content type %1").arg(QString::fromLatin1(type)) };
        return std::nullopt;
    }
    switch (m_config.responseType) {
    case LQHttpResponseType::Json: {
        QJsonParseError parseError;
        const QJsonDocument doc = QJsonDocument::fromJson(body, &parseError);
        if (doc.isNull()) {
            *error = { QStringLiteral("json"), int(parseError.error), parseError.errorString() };
            return std::nullopt;
        }
        return doc.toVariant();
    }
    case LQHttpResponseType::Image: {
        // Its header first: a canvas past the budget is no picture.
        const QImage image = ui::ImageBounds::read(body);
        if (image.isNull()) {
            *error = { QStringLiteral("image"), -1, QStringLiteral("not an image") };
            return std::nullopt;
        }
        return image;
    }
    default: // raw; property lists and the empty compound decoder give the bytes too
        return QVariant(body);
    }
}

void LQHttpTask::onFinished()
{
    if (m_finished || !m_reply)
        return;
    // Covers a reply that ends before its headers or last bytes were handled; either call may fail
    // the task, hence the check after them.
    onMetaData();
    if (!m_config.filePath.isEmpty())
        onReadyRead();
    if (m_finished)
        return;
    if (const auto error = refusal()) {
        fail(*error);
        return;
    }
    LQHttpError decodeError;
    std::optional<QVariant> result;
    if (m_config.filePath.isEmpty()) {
        result = decode(m_reply->readAll(), &decodeError);
    } else {
        m_file.close();
        result = QVariant(m_config.filePath);
    }
    if (!result) {
        fail(decodeError);
        return;
    }
    // Taken out before release() empties the config. Releasing first means a callback that calls
    // cancel() meets a task already finished.
    auto success = std::move(m_config.success);
    auto self = shared_from_this();
    release();
    if (success)
        success(self, *result);
}

void LQHttpTask::fail(const LQHttpError &error)
{
    if (m_finished)
        return;
    auto failure = std::move(m_config.failure);
    auto self = shared_from_this();
    // Set before the abort so that a nested onFinished() returns at once instead of reporting a
    // second result.
    m_finished = true;
    if (m_reply && !m_reply->isFinished())
        platform::NetworkAccess::abort(m_reply);
    release();
    if (failure)
        failure(self, error);
}

void LQHttpTask::release()
{
    m_finished = true;
    m_config.success = {};
    m_config.failure = {};
    m_config.progress = {};
    if (m_file.isOpen())
        m_file.close();
    // Deletion is deferred because this often runs inside one of the reply's own signals; once the
    // reply goes, so do the connections holding the task.
    if (m_reply)
        m_reply->deleteLater();
}
