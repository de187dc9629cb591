/*
 * Connects uploads, downloads and pictures to the API as handlers that share one context. An
 * upload is put in the context's file store and answered with its new key; a download takes a key
 * from the request and reads the same store, whole or from an offset. The handlers hold the
 * context by reference, so it must outlive the API they are installed in. Test faults are read
 * from the context at each request, so a change to them acts on the next one.
 */
#include "StandinFileRoutes.h"

#include "StandinApi.h"
#include "StandinImageMaker.h"

#include <QCryptographicHash>
#include <QRegularExpression>

namespace
{

QVariantMap storeUploads(StandinContext &context, const StandinHttpRequest &request,
    const QString &folder, const QString &suffix, const QString &keyName)
{
    // A request without file parts answers -2 even while the upload fault is on, since this test
    // comes first.
    if (request.parts.isEmpty())
        return StandinApi::failure(-2);
    if (context.faults.failUploads)
        return StandinApi::failure(-1);
    QVariantList parts;
    QString firstKey;
    QString firstMd5;
    for (const StandinUploadPart &part : request.parts) {
        const QString key = context.files.add(folder, suffix, part.data);
        // Each part is stored and listed, but the top-level url, md5 and key fields describe the
        // first part alone.
        if (firstKey.isEmpty()) {
            firstKey = key;
            firstMd5 = QString::fromLatin1(
                QCryptographicHash::hash(part.data, QCryptographicHash::Md5).toHex());
        }
        parts.append(QVariantMap { { "name", part.name }, { "filename", part.fileName },
            { "type", part.contentType }, { "size", part.data.size() }, { "key", key } });
    }
    QVariantMap reply { { "code", 1 }, { "msg", "" }, { "url", firstKey }, { "md5", firstMd5 },
        { "parts", parts } };
    // The omission fault touches the picture route only: a voice upload still gets its "voicekey"
    // while omitImgKey is set.
    if (keyName != QLatin1String("imgkey") || !context.faults.omitImgKey)
        reply.insert(keyName, firstKey);
    return reply;
}

// The key comes after the route's prefix, or as "key" in the query.
QString downloadKey(const StandinHttpRequest &request, const QString &prefix)
{
    // With the prefix "msg/img/down", the path "msg/img/down/img/a.jpg" gives "img/a.jpg". The
    // bare path "msg/img/down" leaves nothing, so the "key" parameter is used instead.
    QString key = request.path.mid(prefix.size());
    if (key.startsWith('/'))
        key.remove(0, 1);
    if (key.isEmpty())
        key = request.params.value("key").toString();
    return key;
}

StandinHttpResponse serveFile(
    StandinContext &context, const StandinHttpRequest &request, const QString &key)
{
    const std::optional<QByteArray> bytes = context.files.get(key);
    if (!bytes)
        return StandinHttpResponse::error(404);
    StandinHttpResponse response;
    response.contentType = "application/octet-stream";
    response.body = *bytes;
    // Only an open-ended range matches, as a resumed download sends: "bytes=400-" does, while
    // "bytes=0-99" does not and gets the whole file with status 200.
    static const QRegularExpression range(QStringLiteral("^bytes=(\\d+)-$"));
    const auto match = range.match(QString::fromLatin1(request.header("range")));
    if (match.hasMatch() && !context.faults.ignoreRange) {
        const qint64 from = match.captured(1).toLongLong();
        // The last valid offset is size - 1, so an offset equal to the size already answers 416.
        // This also holds for offset 0 of an empty file.
        if (from >= bytes->size())
            return StandinHttpResponse::error(416);
        response.status = 206;
        response.body = bytes->mid(from);
        // The end position is inclusive: for 1000 bytes asked from 400, the body has 600 bytes and
        // the header reads "bytes 400-999/1000".
        const QByteArray contentRange = "bytes " + QByteArray::number(from) + '-'
            + QByteArray::number(bytes->size() - 1) + '/' + QByteArray::number(bytes->size());
        response.headers.append(qMakePair(QByteArray("Content-Range"), contentRange));
    }
    response.headers.append(qMakePair(QByteArray("Accept-Ranges"), QByteArray("bytes")));
    // Taking the fault resets it to -1, so one download is cut and the next runs whole. The 404
    // and 416 answers return earlier and leave it pending.
    response.cutAfterBytes = std::exchange(context.faults.cutDownloadAfterBytes, -1);
    return response;
}

} // namespace

void StandinFileRoutes::install(StandinApi &api, StandinContext &context)
{
    api.addHandler("upload/img.html", [&context](const StandinHttpRequest &request) {
        return storeUploads(context, request, QStringLiteral("img"), QStringLiteral(".jpg"),
            QStringLiteral("imgkey"));
    });
    api.addHandler("upload/voice.html", [&context](const StandinHttpRequest &request) {
        return storeUploads(context, request, QStringLiteral("voice"), QStringLiteral(".speex"),
            QStringLiteral("voicekey"));
    });
    // Chat pictures are loaded by the image loader, as any picture: open.
    for (const auto &[prefix, access] :
        { std::pair { QStringLiteral("msg/img/down"), StandinApi::Access::Open },
            std::pair { QStringLiteral("msg/voice/down"), StandinApi::Access::Common } }) {
        // The lambda keeps its own copy of the prefix, because the loop's pair is gone by the time
        // a request arrives.
        api.addPrefixHandler(
            prefix,
            [&context, path = prefix](const StandinHttpRequest &request) {
                return serveFile(context, request, downloadKey(request, path));
            },
            access);
    }
    api.addPrefixHandler(
        "comm/",
        [&context](const StandinHttpRequest &request) {
            // A face uploaded in this run, else the catalogue's drawn picture,
            // else a picture drawn for the key.
            const QString key = request.path.mid(5);
            StandinHttpResponse response;
            const std::optional<QByteArray> uploaded = context.files.get(key);
            // Stored bytes are told apart by the PNG signature at their start, not by the key's
            // suffix; without that signature they are announced as JPEG.
            response.contentType
                = uploaded && !uploaded->startsWith("\x89PNG") ? "image/jpeg" : "image/png";
            response.body = uploaded
                ? *uploaded
                : StandinImageMaker::pngForKey(key, context.seedDir + QStringLiteral("/images"));
            return response;
        },
        StandinApi::Access::Open);
}
