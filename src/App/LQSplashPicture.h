#pragma once

#include "Image.h"
#include "PixelFile.h"

#include <QSize>
#include <QSizeF>
#include <QString>

#include <future>

// The splash as the first frame shows it. A start without a kept copy
// decodes the picture and scales it to the window's pixels (while the window
// maps), for the frames that show and fade it over the start page and, once
// that page is drawn, for the copy it keeps in the data folder; later starts
// read that copy. Either way the frames draw it one to one. A picture of the
// window's shape is scaled to the window's pixels exactly. A copy made from
// another picture or for another window size, or a damaged one, is passed
// over and made again. A first start given the picture's pixels as decoded
// when the client was built maps those instead of decoding, and shows and
// keeps them as it would the decoded picture; pixels made from another
// picture, or damaged, are passed over and the picture decoded.
class LQSplashPicture
{
public:
    // The picture's pixels decoded at build time, and its full size.
    struct BuiltPixels {
        QString file;
        QSize size;
    };
    enum class Origin { Decoded, BuiltPixels, KeptCopy };

    LQSplashPicture(QString name, QString keptFile, BuiltPixels built = {});
    ~LQSplashPicture();
    LQSplashPicture(const LQSplashPicture &) = delete;
    LQSplashPicture &operator=(const LQSplashPicture &) = delete;

    // A first start's decoding of the picture, begun before the window system
    // is up when no copy is kept at keptFile and no built pixels are there
    // (empty otherwise); hand it to load().
    using Decoding = std::shared_future<ui::Image>;
    static Decoding decodeAhead(
        const QString &name, const QString &keptFile, const BuiltPixels &built = {});
    // What a start reads before the window system is up, on pool threads:
    // a later start its kept copy (for whatever window it was made: load()
    // checks), a first start the built pixels, or else the decoded picture.
    using PixelsReading = std::shared_future<ui::PixelFile::Found>;
    struct Ahead {
        PixelsReading keptCopy;
        PixelsReading builtPixels;
        Decoding decoding;
    };
    static Ahead readAhead(
        const QString &name, const QString &keptFile, const BuiltPixels &built = {});

    // Reads the kept copy, or the built pixels, or decodes the picture (or
    // takes what was read ahead), on a pool thread (the picture cache of
    // named images is left alone), and then scales it to the window's pixels.
    // points: the window the picture fills (aspect kept); pixels: the same
    // window on the device.
    void load(const QSizeF &points, const QSize &pixels, Ahead ahead = {});
    // The picture, once loaded (waits for it).
    ui::Image image();
    // The picture at the window's pixels, which the frames copy one to one:
    // a later start's copy as it is read; a first start's picture once it is
    // scaled (waits for it), which is also the copy it keeps.
    ui::Image imageAtWindowPixels();
    // Ready once that picture is: for a thread that waits for it to be made.
    std::shared_future<ui::Image> atWindowPixels() const { return m_scaling; }
    Origin origin();
    bool fromKeptCopy() { return origin() == Origin::KeptCopy; }
    // After a start without a kept copy: keeps the picture at the window's
    // pixels, on a pool thread.
    // Either way the picture is let go of here (image() is null after it).
    void keepForNextStart();

private:
    struct Loaded {
        ui::Image image;
        Origin origin = Origin::Decoded;
    };
    const Loaded &loaded();

    QString m_name;
    QString m_keptFile;
    BuiltPixels m_built;
    ui::PixelFile::Key m_key;
    std::shared_future<Loaded> m_loading;
    std::shared_future<ui::Image> m_scaling;
    std::future<void> m_keeping;
    bool m_released = false;
};
