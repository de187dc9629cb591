#pragma once

#include "StandinFileStore.h"
#include "StandinReplyEncoder.h"
#include "StandinStateStore.h"
#include "StandinStreams.h"

#include <QHash>
#include <QString>

// What every server of the stand-in shares: the seeded data, the signed-in
// sessions, the files, the reply encoding and the faults a test asks for.
struct StandinContext {
    // Test faults for downloads: close after that many body bytes (one-shot),
    // or answer a range request with the whole file.
    struct Faults {
        qint64 cutDownloadAfterBytes = -1;
        bool ignoreRange = false;
        // Uploads ("upload/img.html", "upload/voice.html"): refused with -1, or
        // answered without "imgkey".
        bool failUploads = false;
        bool omitImgKey = false;
    };

    StandinContext(QString seedFolder, StandinReplyEncoder replyEncoder);

    // A seeded JSON document under the seed folder, or an empty map.
    QVariantMap seed(const QString &relativePath) const;
    bool isSignedIn(const QString &uid, const QString &token) const;
    // The certificate a client of that channel, device and version must send.
    QString certificate(const QString &cid, const QString &driverId, const QString &version) const;

    QString seedDir;
    StandinReplyEncoder encoder;
    StandinFileStore files;
    StandinStreams streams;
    QHash<QString, QString> sessions; // uid -> token
    // The world kept across restarts (none: every start is fresh).
    StandinStateStore state;
    Faults faults;
};
