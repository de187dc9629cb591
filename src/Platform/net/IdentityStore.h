#pragma once

#include <QString>

namespace platform
{

// Random identifiers that the device keeps for good: created on first use and
// stored in "identity.json" of the data folder, so they survive restarts.
class IdentityStore
{
public:
    // An upper-case UUID text, the same for the same name until the data
    // folder is wiped.
    static QString idFor(const QString &name);
};

} // namespace platform
