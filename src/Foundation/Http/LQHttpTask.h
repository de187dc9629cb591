#pragma once

#include "LQHttpTypes.h"

#include <QFile>
#include <QNetworkReply>
#include <QPointer>
#include <QStringList>
#include <QUrl>

// One running HTTP request: the transport's operation handle. It validates and
// decodes the reply and calls back on the main thread exactly once, unless it
// was cancelled first. Logs read request() and response() from it.
class LQHttpTask : public std::enable_shared_from_this<LQHttpTask>
{
public:
    struct Config {
        QString method {};
        QUrl url {};
        QVariantMap params {};
        LQHttpResponseType responseType = LQHttpResponseType::Raw;
        QStringList acceptedTypes {}; // empty: any content type
        LQHttpSuccess success {};
        LQHttpFailure failure {};
        LQHttpProgress progress {};
        // Downloads: the body streams into this file, after resumeOffset bytes
        // that are already in it.
        QString filePath {};
        qint64 resumeOffset = 0;
        // The file's largest size (0: none): a longer body fails as it comes.
        qint64 maxBytes = 0;
    };

    // Takes over reply; the callbacks run when it ends.
    static LQHttpTaskPtr start(QNetworkReply *reply, Config config);
    ~LQHttpTask();

    // Stops the transfer; no callback runs afterwards.
    void cancel();
    bool isFinished() const { return m_finished; }

    QString method() const { return m_config.method; }
    QUrl url() const { return m_config.url; }
    int statusCode() const { return m_status; }
    QByteArray responseHeader(const QByteArray &name) const;
    // Texts for log lines (the log redacts secrets).
    QString request() const;
    QString response() const;

private:
    explicit LQHttpTask(Config config);
    void attach(QNetworkReply *reply);
    void onMetaData();
    void onReadyRead();
    void onFinished();
    bool validStatus() const { return m_status >= 200 && m_status < 300; }
    bool exceedsMaxBytes(qint64 fileBytes) const
    {
        return m_config.maxBytes > 0 && fileBytes > m_config.maxBytes;
    }
    std::optional<LQHttpError> refusal() const;
    std::optional<QVariant> decode(const QByteArray &body, LQHttpError *error) const;
    void fail(const LQHttpError &error);
    void release();

    Config m_config;
    QPointer<QNetworkReply> m_reply;
    QList<QPair<QByteArray, QByteArray>> m_headers;
    QFile m_file;
    int m_status = 0;
    bool m_metaSeen = false;
    bool m_finished = false;
    qint64 m_lastProgress = 0;
};
