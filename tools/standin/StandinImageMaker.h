#pragma once

#include <QByteArray>
#include <QString>

// Pictures for the image server: drawn at request time from the key, so every
// key has a stable, recognisable picture.
class StandinImageMaker {
public:
    static QByteArray pngForKey(const QString &key);
};
