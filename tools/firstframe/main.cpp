// lq-firstframe: the plainest Qt window of the client's size. It prints
// "first-frame" once its first frame is on screen and exits, so that the
// client's start-up has a baseline measured the same way.
#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

class Plain : public QWidget {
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
    Plain window;
    window.resize(375, 667);
    window.setWindowTitle(QStringLiteral("lq-firstframe"));
    window.show();
    return app.exec();
}
