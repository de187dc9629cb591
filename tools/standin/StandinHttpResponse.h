#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

struct StandinHttpResponse {
    int status = 200;
    QByteArray contentType = "text/html; charset=utf-8";
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    // A test fault: the connection closes after this many body bytes (-1: never).
    qint64 cutAfterBytes = -1;

    static StandinHttpResponse error(int status);
    QByteArray head() const;
};
