// Ends its application while the pictures of the resource folder it is given
// (its "images" folder) are read ahead on the spare-time pool, and prints whether any of them is
// still being read, or waits to be, once the application has gone.
#include "Image.h"

#include <QDir>
#include <QGuiApplication>
#include <QThreadPool>

#include <cstdio>

int main(int argc, char **argv)
{
    {
        QGuiApplication app(argc, argv);
        const QStringList args = QCoreApplication::arguments();
        if (args.size() < 2)
            return 2;
        QStringList names;
        const QDir images(args[1] + QStringLiteral("/images"));
        for (const QString &file : images.entryList({ QStringLiteral("*.png") }, QDir::Files))
            names << file.chopped(4);
        ui::Image::setResourceDirectory(args[1]);
        ui::Image::readAhead(names);
    }
    std::fputs(ui::Image::spareTimePool().waitForDone(0) ? "idle\n" : "reading\n", stdout);
    return 0;
}
