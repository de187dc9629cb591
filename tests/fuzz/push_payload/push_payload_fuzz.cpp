// A remote notification's payload, as JSON text.
#include "FuzzSupport.h"
#include "LQPushPayload.h"
#include "Log.h"

#include <QJsonDocument>

// Parses the input as JSON for the payload parser and passes the same bytes as plain text to the
// stream address check; both results are dropped.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    lqfuzz::ensureApplication();
    platform::Log::setSink([](const QString &) {});
    const QByteArray input = lqfuzz::bytes(data, size);
    const QVariant payload = QJsonDocument::fromJson(input).toVariant();
    LQPushPayload::parse(payload.toMap());
    LQPushPayload::isPlayableStreamUrl(QString::fromUtf8(input));
    return 0;
}
