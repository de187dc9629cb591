#pragma once

#include <QString>
#include <QVariantMap>

// A message-socket frame as the storage layer files it: the header fields
// (the frame's dictionary) and the parsed JSON body. The storage layer sits
// below the sockets, so the batch writer hands frames over in this shape.
struct LQPushFrame {
    qint32 cid = 0;
    qint64 uid = 0; // the header's sender, vouched for by the server
    qint64 time = 0;
    qint32 extend1 = 0;
    QVariantMap header;
    QVariantMap body;

    // header: the frame's twelve fields by name (cid, uid, time, extend1, ...).
    static LQPushFrame fromDictionary(const QVariantMap &header, const QVariantMap &body);

    QString senderUid() const { return QString::number(uid); }
    QString timeText() const { return QString::number(time); }
    // The signed-in user's own frame (the client writes its uid into every header).
    bool isOwn(const QString &myUid) const;
    // The other user of a one-to-one frame: the header's sender for a received
    // frame, the body's "touid" only for the user's own outgoing frame. Empty
    // when there is none that names a user (never a body's word for a peer's frame).
    QString peerUid(const QString &myUid) const;
    // The body's member as text, empty when absent or not a scalar.
    QString bodyText(const QString &key) const;
    QVariantMap userinfo() const { return body.value(QStringLiteral("userinfo")).toMap(); }
};
