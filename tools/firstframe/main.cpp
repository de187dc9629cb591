// lq-firstframe: the plainest Qt window, 375 x 667 or the size given with
// --size WxH. It prints "first-frame" once its first frame is on screen and
// exits, so that the client's start-up has a baseline measured the same way.
#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace
{

class Plain : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), Qt::white);
        if (m_told)
            return;
        m_told = true;
        // After the frame has been flushed to the screen.
        QTimer::singleShot(0, [] {
            std::puts("first-frame");
            std::fflush(stdout);
            QCoreApplication::quit();
        });
    }

private:
    bool m_told = false;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QSize size(375, 667);
    const QStringList args = QCoreApplication::arguments();
    const qsizetype sizeAt = args.indexOf(QStringLiteral("--size"));
    if (sizeAt > 0 && sizeAt + 1 < args.size()) {
        const QStringList sides = args[sizeAt + 1].split(QLatin1Char('x'));
        if (sides.size() == 2 && sides[0].toInt() > 0 && sides[1].toInt() > 0)
            size = QSize(sides[0].toInt(), sides[1].toInt());
    }
    Plain window;
    window.resize(size);
    window.setWindowTitle(QStringLiteral("lq-firstframe"));
    window.show();
    return app.exec();
}
