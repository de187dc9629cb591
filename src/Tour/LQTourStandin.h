#pragma once

#include "LQHttpHelper.h"

#include <QString>
#include <QVariantMap>

// One of the stand-in service's levers the tour pulls (a push played, a
// restart, a code from its outbox): a POST to "standin/<name>" on the API
// server carrying the run's control key (--standin-key), without which the
// stand-in answers no lever.
void tourStandinPost(const QString &name, QVariantMap params, LQHttpHelper::Success success,
    LQHttpHelper::Failure failure);
