#pragma once

#include <QStringList>

#include <functional>

// The room badges' picture and text colour, drawn at random.
class LQRandomSelectManager
{
public:
    static constexpr int kPairCount = 5;
    // Picture name, then colour ("#rrggbb").
    static QStringList getRandomYaoBaNameColorAndImageColor();
    static QStringList pairAt(int index);
    // The 32-bit draw; replaceable in tests.
    static std::function<quint32()> &random();
};
