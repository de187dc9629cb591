/*
 * Routes FFmpeg's process-wide log callback to the sink of whichever thread is calling FFmpeg, and
 * turns FFmpeg error codes into text.
 */
#include "FfmpegLog.h"
#include "UrlPolicy.h"

#include "FfmpegLibraries.h"

#include <cstdio>
#include <mutex>

namespace media
{

namespace
{

thread_local FfmpegLog::Sink *t_sink = nullptr;

void forward(void *avcl, int level, const char *fmt, va_list args)
{
    if (!t_sink || level > AV_LOG_INFO)
        return;
    char line[1024];
    std::vsnprintf(line, sizeof line, fmt, args);
    const QString text = QString::fromUtf8(line).trimmed();
    if (!text.isEmpty())
        (*t_sink)(UrlPolicy::redactText(text));
}

} // namespace

void FfmpegLog::setThreadSink(Sink sink)
{
    static std::once_flag installed;
    std::call_once(installed, [] { av_log_set_callback(forward); });
    thread_local Sink holder;
    holder = std::move(sink);
    // The holder lives as long as its thread, so the pointer stays valid between calls; an empty
    // sink leaves it null and forward returns early.
    t_sink = holder ? &holder : nullptr;
}

QString FfmpegLog::errorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

} // namespace media
