// lq-firstpicture URL: plays a stream with the client's player until its first
// picture is decoded, then exits 0; 1 on a play error or after ten seconds,
// 2 without a URL. Each run is a fresh process, as each run of the ffmpeg
// command line it is measured against is.
#include "StreamPlayer.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

namespace
{
constexpr int kGiveUpMs = 10000;
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: lq-firstpicture URL\n");
        return 2;
    }
    media::StreamPlayer player;
    player.setEvents({
        .firstVideoFrame = [] { QCoreApplication::exit(0); },
        .finishedWithError =
            [](const QString &reason) {
                std::fprintf(stderr, "lq-firstpicture: %s\n", qPrintable(reason));
                QCoreApplication::exit(1);
            },
    });
    QTimer::singleShot(kGiveUpMs, [] {
        std::fprintf(stderr, "lq-firstpicture: no picture\n");
        QCoreApplication::exit(1);
    });
    player.play(args[1]);
    return app.exec();
}
