#pragma once

// Limits on waits for real work done in real time (encoders, a publisher, a
// whole walk of the client) scale with the build: the sanitizer build does
// that work several times slower, and a limit that fits the plain build would
// fail there without anything being wrong.
namespace platform
{

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitized = true;
#else
inline constexpr bool kAddressSanitized = false;
#endif
#else
inline constexpr bool kAddressSanitized = false;
#endif

inline constexpr int kRealTimeScale = kAddressSanitized ? 4 : 1;

// A real-time limit of this build.
constexpr int realTimeLimitMs(int plainBuildMs)
{
    return plainBuildMs * kRealTimeScale;
}

} // namespace platform
