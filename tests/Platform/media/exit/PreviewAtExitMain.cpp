// Ends its application while a camera source draws its test picture, the
// source kept beyond it (as a screen held by a shared helper is), and prints
// whether the source still runs then.
#include "VideoSource.h"

#include <QGuiApplication>

#include <cstdio>
#include <memory>

int main(int argc, char **argv)
{
    auto source = std::make_unique<media::VideoSource>(320, 240, 30);
    {
        QGuiApplication app(argc, argv);
        source->start();
        // Its first picture is made: the thread is drawing.
        if (!source->frames().waitPop(5000))
            return 2;
    }
    std::fputs(source->isRunning() ? "running\n" : "stopped\n", stdout);
    return 0;
}
