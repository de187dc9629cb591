// A pushed chat body read by the push filing's quick reader: whatever it
// takes, it reads what the parsed object holds.
#include "FuzzSupport.h"
#include "LQChatBodyReader.h"
#include "LQPushFrame.h"
#include "LQSingleChatDBOperate.h"

#include <QJsonDocument>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    lqfuzz::ensureApplication();
    static const LQChatBodyReader reader(LQSingleChatDBOperate::columns());
    const QByteArray text = lqfuzz::bytes(data, size);
    QByteArrayList row(LQSingleChatDBOperate::columns().size());
    LQChatBodyReader::Body body;
    if (!reader.read(text, "1", 0, body, row))
        return 0;
    const LQPushFrame parsed
        = LQPushFrame::fromJson(2001, 1, 1, 0, QJsonDocument::fromJson(text).object(), {});
    if (body.status != parsed.bodyText(QStringLiteral("status"))
        || body.touid != parsed.bodyText(QStringLiteral("touid"))
        || body.hasUserinfo != parsed.hasUserinfo())
        std::abort();
    for (const QByteArray &column : std::as_const(row)) {
        if (!column.isNull() && QString::fromUtf8(column).toUtf8() != column)
            std::abort(); // a text that is not UTF-8
    }
    return 0;
}
