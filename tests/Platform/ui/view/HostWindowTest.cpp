#include "UiTestSupport.h"

#include "HostWindow.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

using namespace uitest;

namespace {

class HostWindowTest : public UiTest {
protected:
    void mouse(ui::HostWindow &host, QEvent::Type type, const QPointF &pos, Qt::MouseButtons held)
    {
        QMouseEvent event(type, pos, host.mapToGlobal(pos), Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(&host, &event);
    }
};

TEST_F(HostWindowTest, MouseDragIsOneFingerInPoints)
{
    QStringList log;
    auto view = add<RecordingView>(QRectF(0, 0, 50, 50));
    view->name = "v";
    view->log = &log;
    ui::HostWindow host(window, 2.0);
    EXPECT_EQ(host.size(), QSize(750, 1334));

    mouse(host, QEvent::MouseButtonPress, QPointF(40, 40), Qt::LeftButton); // (20, 20) pt
    mouse(host, QEvent::MouseMove, QPointF(300, 300), Qt::LeftButton);
    mouse(host, QEvent::MouseButtonRelease, QPointF(300, 300), Qt::NoButton);
    mouse(host, QEvent::MouseMove, QPointF(40, 40), Qt::NoButton); // hovering is no touch
    EXPECT_EQ(log, QStringList({"v:began", "v:moved", "v:ended"}));
    EXPECT_EQ(window->touchDispatcher().activeTouchCount(), 0);
}

TEST_F(HostWindowTest, KeysReachTheFirstResponder)
{
    class Field : public ui::View {
    public:
        using View::View;
        QString typed;
        bool canBecomeFirstResponder() const override { return true; }
        void keyPressEvent(QKeyEvent *event) override { typed += event->text(); }
    };
    auto field = add<Field>(QRectF(0, 0, 100, 30));
    ui::HostWindow host(window);
    field->becomeFirstResponder();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, "b");
    QCoreApplication::sendEvent(&host, &key);
    EXPECT_EQ(field->typed, "b");
}

} // namespace
