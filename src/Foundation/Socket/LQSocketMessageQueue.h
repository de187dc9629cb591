#pragma once

#include "LQSocketMessageModel.h"

#include <QByteArray>

#include <deque>

// A centre's send list of records and receive buffer of bytes not yet cut
// into frames. The buffer never holds more than one frame's worth of bytes
// beyond what was just appended: frames are cut as they complete and a header
// with an impossible length marks the stream broken. A read is held as it came
// (shared, not copied) and the bodies cut from it share it too; only a frame
// split across reads is joined, by a copy of its own bytes alone, into a
// buffer kept for the next such frame (one comes with nearly every read).
class LQSocketMessageQueue
{
public:
    bool addSendMessageWithModel(const LQSocketMessagePtr &model);
    bool isHaveSendMessage() const { return !m_sendList.empty(); }
    // The oldest record's frame bytes; empty when the list is empty.
    QByteArray readSendMessage();
    void clearSendMessages() { m_sendList.clear(); }
    // Takes the record out of the list when it is still there (not yet written).
    bool removeSendMessage(const LQSocketMessagePtr &model);
    // Takes the user's chat message (2000-2004) with that msgid out of the list.
    bool removeSendChatMessage(const QString &msgid);

    bool addAcceptMessageWithData(const QByteArray &data);
    bool isHaveAcceptMessage() const;
    // Cuts the first complete frame off; null when there is none or it cannot
    // be decoded (its bytes are gone all the same).
    std::shared_ptr<LQSocketMessageModel> readAcceptMessage();
    // The first buffered header has an impossible length: the connection must
    // be reset and the buffer cleared.
    bool isAcceptStreamBroken() const;
    void clearAcceptMessages();
    qint64 acceptBufferSize() const;

private:
    QByteArrayView pendingBytes() const;
    // Joins the waiting bytes with what the first frame lacks from data;
    // answers how many bytes of data it took.
    qsizetype completeFirstFrame(const QByteArray &data);
    // Cuts from bytes next; a joined buffer done with is kept for the next join.
    void replaceAccept(QByteArray bytes);

    std::deque<LQSocketMessagePtr> m_sendList;
    QByteArray m_accept;
    // Bytes before the offset were cut already.
    qint64 m_acceptOffset = 0;
    // While m_accept holds a joined frame: the read it was completed from,
    // and where in it the next frame starts.
    QByteArray m_rest;
    qint64 m_restOffset = 0;
    bool m_acceptJoined = false;
    QByteArray m_spareJoin;
};
