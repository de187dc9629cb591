// lq-firstframe: the plainest Qt window, 375 x 667 or the size given with
// --size WxH. It prints "first-frame" once its first frame is on screen and
// exits, so that the client's start-up has a baseline measured the same way.
// With --text TEXT the frame also draws one line of text, as a button's
// title (in the family given with --family, or the default one): what any Qt
// program's first text costs before its first frame. The flags are read
// before QApplication, which takes some for itself (-title, --title among
// them, as the window's caption).
#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace
{

class Plain : public QWidget
{
public:
    Plain(const QString &title, const QString &family)
        : m_title(title)
        , m_family(family)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        if (!m_title.isEmpty()) {
            QFont font = painter.font();
            if (!m_family.isEmpty())
                font.setFamily(m_family);
            font.setPixelSize(17);
            painter.setFont(font);
            painter.drawText(rect(), Qt::AlignCenter, m_title);
        }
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
    QString m_title;
    QString m_family;
    bool m_told = false;
};

} // namespace

int main(int argc, char **argv)
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    QApplication app(argc, argv);
    const auto valueOf = [&args](const QString &flag) {
        const qsizetype at = args.indexOf(flag);
        return at > 0 && at + 1 < args.size() ? args[at + 1] : QString();
    };
    QSize size(375, 667);
    const QStringList sides = valueOf(QStringLiteral("--size")).split(QLatin1Char('x'));
    if (sides.size() == 2 && sides[0].toInt() > 0 && sides[1].toInt() > 0)
        size = QSize(sides[0].toInt(), sides[1].toInt());
    Plain window(valueOf(QStringLiteral("--text")), valueOf(QStringLiteral("--family")));
    window.resize(size);
    window.setWindowTitle(QStringLiteral("lq-firstframe"));
    window.show();
    return app.exec();
}
