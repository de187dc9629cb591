#include "LQRandomSelectManager.h"

#include <QRandomGenerator>

namespace
{
const char *const kBadgePairs[LQRandomSelectManager::kPairCount][2] = {
    { "Vevozev_Circle_Rose", "#fd97c1" },
    { "Vevozev_Circle_Yellow", "#f8b953" },
    { "Vevozev_Circle_Orange", "#fb7f54" },
    { "Vevozev_Circle_Green", "#8dd981" },
    { "Vevozev_Circle_Purple", "#c395e5" },
};
} // namespace

std::function<quint32()> &LQRandomSelectManager::random()
{
    static std::function<quint32()> draw = [] { return QRandomGenerator::global()->generate(); };
    return draw;
}

QStringList LQRandomSelectManager::pairAt(int index)
{
    const auto &pair = kBadgePairs[index % kPairCount];
    return { QString::fromLatin1(pair[0]), QString::fromLatin1(pair[1]) };
}

QStringList LQRandomSelectManager::getRandomYaoBaNameColorAndImageColor()
{
    return pairAt(int(random()() % kPairCount));
}
