#pragma once

#include <QRandomGenerator>

#include <functional>

// Any uniform 32-bit source; tests hand in a repeatable one.
using LQEffectRandom = std::function<quint32()>;

inline LQEffectRandom defaultEffectRandom()
{
    return [] { return QRandomGenerator::global()->generate(); };
}

// r % n, with an empty range drawing 0 (never a division by zero).
inline quint32 effectDrawBelow(const LQEffectRandom &random, quint64 n)
{
    return n == 0 ? 0 : quint32(random() % n);
}
