#pragma once

#include <QByteArray>
#include <QList>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

namespace platform
{

// The process-wide HTTP client of the main thread. Every transfer is started
// here so that its completion arrives on the main thread.
class NetworkAccess
{
public:
    static QNetworkAccessManager &manager();

    // A POST that reaches the server at most once. Qt sends a request again
    // by itself when a reused connection closes before any answer; for a gift
    // or a payment that would be a second order. Here the body can be read
    // only once, so that case ends as an error and the caller's own retry
    // rule decides.
    static QNetworkReply *post(QNetworkRequest request, const QByteArray &body);

    // Ends a transfer as a cancel: its failure is heard now, once. Qt starts
    // a transfer from the loop after it is made; one aborted before that
    // start is started all the same, its request sent, and failed a second
    // time. So what Qt has queued for the reply runs first; one that failed
    // already and waits for its end is left to end by itself.
    static void abort(QNetworkReply *reply);

    // The addresses of the transfers under way (tests wait for none).
    static QList<QUrl> running();
    // Ends every transfer still running, as a cancel: each caller hears its
    // failure now. Tests end with it, so that no answer of one test lands in
    // the next. Returns how many were running.
    static int abortRunning();
};

} // namespace platform
