/*
 * Puts the run's control key into its own copy of the parameters, over one already there, and
 * posts them with both callbacks.
 */
#include "LQTourStandin.h"

#include "LQServerUrls.h"
#include "Settings.h"

void tourStandinPost(const QString &name, QVariantMap params, LQHttpHelper::Success success,
    LQHttpHelper::Failure failure)
{
    params.insert(QStringLiteral("controlkey"), platform::Settings::shared().value("standin-key"));
    LQHttpHelper::postRequestBinaryWithUrl(LQServerUrls::api(QStringLiteral("standin/") + name),
        params, std::move(success), std::move(failure));
}
