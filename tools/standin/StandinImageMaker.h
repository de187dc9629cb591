#pragma once

#include <QByteArray>
#include <QString>

// Pictures for the image server: drawn at request time from the key, so every
// key has a stable picture: "face/" a drawn person (no text, it is also shown
// blurred), "level/N" a badge with the level, "banner/" a finished banner,
// "splash/" a phone-sized splash, anything else a tile named after its key.
// The catalogue's gifts and emotions come drawn (tools/resgen) from the
// pictures folder, "<key without extension>.png"; a ".gif" key animates the
// picture of that name.
class StandinImageMaker
{
public:
    static QByteArray pngForKey(const QString &key, const QString &picturesDir = {});
};
