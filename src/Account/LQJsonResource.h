#pragma once

#include <QString>
#include <QVariant>

// The app's own data files: resources/data/<name>.json, read whole (the
// folder as for the pictures: LQ_RESOURCES_DIR, else the build's resources).
class LQJsonResource
{
public:
    // Null when the file is missing or is no JSON.
    static QVariant named(const QString &name);
};
