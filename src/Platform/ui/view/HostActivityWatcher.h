#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace ui
{

class Application;

// Turns a host window's activation, deactivation and minimisation into the
// application's life-cycle steps.
class HostActivityWatcher : public QObject
{
public:
    HostActivityWatcher(QWidget *window, Application &application);
    ~HostActivityWatcher() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_window;
    Application &m_application;
};

} // namespace ui
