/*
 * Turns usage events into records, appends them to one bounded file and reads them back. The
 * public event methods build a map and pass it to append, which adds the time, packs the map and
 * rotates the file when needed. Page durations link two calls: the begin time waits in memory
 * until the matching end takes it out.
 */
#include "Analytics.h"

#include "AnalyticsId.h"
#include "Log.h"
#include "MsgpackRecords.h"
#include "PrivateFiles.h"
#include "RunLoop.h"
#include "Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace platform
{

namespace
{

std::unique_ptr<Analytics> &sharedInstance()
{
    static std::unique_ptr<Analytics> instance;
    return instance;
}

} // namespace

Analytics &Analytics::shared()
{
    auto &instance = sharedInstance();
    if (!instance)
        instance = std::make_unique<Analytics>(
            Settings::shared().dataDir() + QStringLiteral("/analytics/events.msgpack"));
    return *instance;
}

void Analytics::resetShared()
{
    // References obtained from shared() before this call dangle afterwards; fetch a new one.
    sharedInstance().reset();
}

Analytics::Analytics(QString filePath)
    : m_path(std::move(filePath))
{
}

QString Analytics::deviceId()
{
    return AnalyticsId::deviceId();
}

void Analytics::startWithAppKey(const QString &appKey, const QString &channelId)
{
    m_channelId = channelId;
    // A page still open from an earlier session then ends with -1 instead of a duration that spans
    // sessions.
    m_pageBegins.clear();
    append({ { "kind", "session" }, { "appkey", appKey }, { "channel", channelId },
        { "device", deviceId() } });
}

void Analytics::beginLogPageView(const QString &page)
{
    m_pageBegins.insert(page, RunLoop::main().epochMs());
    append({ { "kind", "page_begin" }, { "page", page } });
}

void Analytics::endLogPageView(const QString &page)
{
    // take also removes the entry, so a second end without a new begin finds 0 and records -1.
    // Begin at 5000 and end at 7500 give 2500.
    const qint64 begin = m_pageBegins.take(page);
    const qint64 duration = begin > 0 ? RunLoop::main().epochMs() - begin : -1;
    append({ { "kind", "page_end" }, { "page", page }, { "durationMs", duration } });
}

void Analytics::append(const QVariantMap &fields)
{
    QVariantMap record = fields;
    record.insert("time", RunLoop::main().epochMs());
    const QByteArray bytes = MsgpackRecords::pack(record);

    PrivateFiles::makeFolder(QFileInfo(m_path).absolutePath());
    // Checked before writing: 262100 bytes plus a record of 100 would pass 262144, so the record
    // starts a new file. A missing file counts as size 0.
    if (QFileInfo(m_path).size() + bytes.size() > kMaxFileBytes) {
        const QString older = m_path + QStringLiteral(".1");
        // QFile::rename does not overwrite, so the older file has to go first.
        QFile::remove(older);
        QFile::rename(m_path, older);
    }
    QFile file(m_path);
    if (!file.open(QIODevice::Append, PrivateFiles::kFileMode) || file.write(bytes) != bytes.size())
        LQLog(QStringLiteral("--->analytics record not kept: %1").arg(file.errorString()));
}

QList<QVariantMap> Analytics::events() const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The file never grows past the bound; a longer one is not ours to trust.
    return MsgpackRecords::unpackAll(file.read(kMaxFileBytes));
}

} // namespace platform
