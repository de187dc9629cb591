#pragma once

namespace media
{

// Network events the publisher posts (the numbers its users log).
enum class NetEvent { None = 0, BadNetwork = 1, BitrateRaising = 2, BitrateDropping = 3 };

struct AdaptationInput {
    int currentKbps = 0;
    int minKbps = 0;
    int maxKbps = 0;
    int backlogMs = 0; // how far the frame being sent lags behind its capture
    int throughputKbps = 0; // what the connection took per second of blocked writing
};

struct AdaptationResult {
    int kbps = 0;
    NetEvent event = NetEvent::None;
};

// One step of video bit-rate adaptation, taken every few seconds: a long
// backlog is a bad network (halve), a growing backlog or a connection slower
// than the rate drops it by a fifth, a clear connection with room raises it by
// a tenth; always within [min, max].
AdaptationResult adaptBitrate(const AdaptationInput &in);

} // namespace media
