#pragma once

#include <QString>

#include <functional>

namespace media
{

// FFmpeg logs through one process-wide callback; each media thread installs a
// sink for the messages FFmpeg writes while that thread calls it. Addresses in
// them lose their query and user part before the sink sees them.
class FfmpegLog
{
public:
    using Sink = std::function<void(const QString &line)>;
    // For the calling thread; an empty sink stops forwarding.
    static void setThreadSink(Sink sink);
    // "a/b" for an FFmpeg error code.
    static QString errorText(int code);
};

} // namespace media
