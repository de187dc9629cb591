/*
 * Hands out the identifier that IdentityStore keeps under the name "analytics".
 */
#include "AnalyticsId.h"

#include "IdentityStore.h"

namespace platform
{

QString AnalyticsId::deviceId()
{
    return IdentityStore::idFor(QStringLiteral("analytics"));
}

} // namespace platform
