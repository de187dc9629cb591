// Shows a window of one colour fitted to the screen, at the device scale and
// on the screen its environment gives (QT_SCALE_FACTOR, the platform), and
// saves its device pixels as the widget paints them to the file it is given.
#include "HostWindow.h"
#include "Window.h"

#include <QApplication>
#include <QPixmap>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2)
        return 2;
    auto window = std::make_shared<ui::Window>();
    window->setBackgroundColor(QColor(0x33, 0x66, 0xcc));
    ui::HostWindow host(window);
    host.fitToScreen();
    host.show();
    QCoreApplication::processEvents();
    host.repaint();
    return host.grab().save(args[1]) ? 0 : 1;
}
