#pragma once

#include "LQBaseModel.h"

#include <QSize>

// A room server's reply for a broadcast or a watch: the room socket, the
// stream address, the room command identifiers and the encoder settings.
class LQStreamModel : public LQBaseModel
{
public:
    LQ_FIELDS(code, ip, port, url, fr, vbr, dynavbr, maxvbr, minvbr, abr, vdoid, resolution, encode,
        debug, lowurl, midurl, highurl, roomKey)

    enum class Encoder { Auto, Hardware, Software };

    // "0"/"1" 640x360, "2" 960x540, "3" 1280x720, anything else 640x360.
    static QSize videoSizeForCode(const QString &code);
    // "0"/"2" hardware, "1" software, anything else the automatic choice.
    static Encoder encoderForCode(const QString &code);
    // A text that is not a number reads as 0.
    static int number(const QString &text);
    bool isDynamicBitrate() const { return dynavbr == QLatin1String("1"); }
};
