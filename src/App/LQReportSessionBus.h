#pragma once

#include "LQSessionBusCheck.h"

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

// The session bus the start-up report gives every program it times, so that
// all of them connect alike: where a bus runs, the environment's own; where
// none does, one of the report's own (dbus-daemon, started here, stopped
// with this); without dbus-daemon, the address that fails at once, for all.
// The client alone would otherwise name that address for itself and skip the
// bus library's search for a launcher, which the bare windows still pay.
class LQReportSessionBus
{
public:
    explicit LQReportSessionBus(const LQSessionBusCheck::Environment &environment,
        const QString &daemon = QStringLiteral("dbus-daemon"));
    ~LQReportSessionBus();
    LQReportSessionBus(const LQReportSessionBus &) = delete;
    LQReportSessionBus &operator=(const LQReportSessionBus &) = delete;

    // The environment given, with the bus named where this chose it.
    QProcessEnvironment apply(QProcessEnvironment environment) const;
    // The address this names; empty where the environment's own bus runs.
    QByteArray address() const { return m_address; }
    // What the programs are given, for the report's first line.
    QString description() const { return m_description; }

private:
    QProcess m_daemon;
    QByteArray m_address;
    QString m_description;
};
