#pragma once

#include <QByteArray>
#include <QCoreApplication>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace lqfuzz
{

// The code under test may post to the run loop or read settings: one
// application object for the whole run, made on first use.
inline void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "lq-fuzz";
    static char *argv[] = { name, nullptr };
    static QCoreApplication app(argc, argv);
}

// LQ_FUZZ_ORACLES=off leaves the oracles of time and memory out, to set a
// target's pace without them beside its pace with them.
inline bool oraclesOn()
{
    static const bool on = qgetenv("LQ_FUZZ_ORACLES") != "off";
    return on;
}

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

} // namespace lqfuzz
