#pragma once

#include <QString>
#include <QVariant>

// The app's own data files: resources/data/<name>.json, read whole.
class LQJsonResource {
public:
    // Null when the file is missing or is no JSON.
    static QVariant named(const QString &name);
};
