#include "LQSocketMessageQueue.h"

#include "LQSocketMessageParse.h"
#include "Log.h"

#include <algorithm>

[[gnu::always_inline]] inline QByteArrayView LQSocketMessageQueue::pendingBytes() const
{
    return QByteArrayView(m_accept).sliced(m_acceptOffset);
}

bool LQSocketMessageQueue::addSendMessageWithModel(const LQSocketMessagePtr &model)
{
    if (!model) {
        LQLog(QStringLiteral("--->添加发送消息到消息队列失败，messageModel为空"));
        return false;
    }
    m_sendList.push_back(model);
    return true;
}

bool LQSocketMessageQueue::removeSendMessage(const LQSocketMessagePtr &model)
{
    const auto it = std::find(m_sendList.begin(), m_sendList.end(), model);
    if (!model || it == m_sendList.end())
        return false;
    m_sendList.erase(it);
    return true;
}

bool LQSocketMessageQueue::removeSendChatMessage(const QString &msgid)
{
    if (msgid.isEmpty())
        return false;
    const auto it = std::find_if(
        m_sendList.begin(), m_sendList.end(), [&msgid](const LQSocketMessagePtr &model) {
            return model && model->cid >= 2000 && model->cid <= 2004
                && model->jsondata.json().value(QStringLiteral("msgid")).toVariant().toString()
                == msgid;
        });
    if (it == m_sendList.end())
        return false;
    m_sendList.erase(it);
    return true;
}

QByteArray LQSocketMessageQueue::readSendMessage()
{
    if (m_sendList.empty())
        return {};
    const LQSocketMessagePtr model = m_sendList.front();
    m_sendList.pop_front();
    return model ? LQSocketMessageParse::encoderDataWithModel(*model) : QByteArray();
}

bool LQSocketMessageQueue::addAcceptMessageWithData(const QByteArray &data)
{
    if (data.isEmpty()) {
        LQLog(QStringLiteral("--->添加接收消息到消息队列失败，messageData为空"));
        return false;
    }
    if (!m_rest.isNull()) {
        // A read came before the last was cut through: everything waiting goes into one buffer.
        QByteArray joined = pendingBytes().toByteArray();
        joined.append(QByteArrayView(m_rest).sliced(m_restOffset));
        replaceAccept(std::move(joined));
        m_rest = QByteArray();
        m_restOffset = 0;
    }
    if (m_acceptOffset == m_accept.size()) {
        // Nothing waits: frames are cut straight out of this read, sharing it.
        replaceAccept(data);
        return true;
    }
    if (LQSocketMessageParse::getFirstMessageLengthWithSocketData(pendingBytes()) != 0) {
        // A whole frame (or a broken stream) still waits to be read: the read joins it all.
        QByteArray joined = pendingBytes().toByteArray();
        joined.append(data);
        replaceAccept(std::move(joined));
        return true;
    }
    // Only the start of a frame waits: it alone is completed in a buffer of
    // its own, and the rest of this read is held as it came.
    if (!m_acceptJoined || m_acceptOffset > 0) {
        QByteArray joined = std::exchange(m_spareJoin, QByteArray());
        joined.resize(0); // keeps its room unless a long body still shares it
        joined.append(pendingBytes());
        replaceAccept(std::move(joined));
        m_acceptJoined = true;
    }
    const qsizetype used = completeFirstFrame(data);
    if (used < data.size()) {
        m_rest = data;
        m_restOffset = used;
    }
    return true;
}

qsizetype LQSocketMessageQueue::completeFirstFrame(const QByteArray &data)
{
    qsizetype used = 0;
    const auto takeUpTo = [&](qint64 size) {
        const qsizetype wanted = std::min<qsizetype>(size - m_accept.size(), data.size() - used);
        if (wanted > 0) {
            m_accept.append(data.constData() + used, wanted);
            used += wanted;
        }
    };
    takeUpTo(LQSocketMessageParse::kHeaderLength);
    const qint64 total = LQSocketMessageParse::frameLengthInHeader(m_accept);
    // A broken header keeps what follows it: the reader sees the stream broken.
    takeUpTo(total == LQSocketMessageParse::kInvalidFrame ? m_accept.size() + data.size() : total);
    return used;
}

qint64 LQSocketMessageQueue::acceptBufferSize() const
{
    return m_accept.size() - m_acceptOffset + (m_rest.isNull() ? 0 : m_rest.size() - m_restOffset);
}

bool LQSocketMessageQueue::isHaveAcceptMessage() const
{
    return LQSocketMessageParse::getFirstMessageLengthWithSocketData(pendingBytes()) > 0;
}

bool LQSocketMessageQueue::isAcceptStreamBroken() const
{
    return LQSocketMessageParse::getFirstMessageLengthWithSocketData(pendingBytes())
        == LQSocketMessageParse::kInvalidFrame;
}

std::shared_ptr<LQSocketMessageModel> LQSocketMessageQueue::readAcceptMessage()
{
    const QByteArrayView pending = pendingBytes();
    const qint64 length = LQSocketMessageParse::getFirstMessageLengthWithSocketData(pending);
    if (length <= 0)
        return nullptr;
    auto model = LQSocketMessageParse::decoderModelWithSocketData(m_accept, m_acceptOffset, length);
    m_acceptOffset += length;
    if (m_acceptOffset == m_accept.size()) {
        // The frames cut from it keep what they need.
        replaceAccept(std::exchange(m_rest, QByteArray()));
        m_acceptOffset = std::exchange(m_restOffset, 0);
    }
    if (!model)
        LQLog(QStringLiteral("--->读取Socket接收消息出错，解析消息字典为空"));
    return model;
}

void LQSocketMessageQueue::replaceAccept(QByteArray bytes)
{
    // A join of a frame far above a chat line's size is not worth holding on to.
    constexpr qsizetype kLargestKept = 64 * 1024;
    if (m_acceptJoined && m_accept.capacity() <= kLargestKept)
        m_spareJoin = std::move(m_accept);
    m_acceptJoined = false;
    m_accept = std::move(bytes);
    m_acceptOffset = 0;
}

void LQSocketMessageQueue::clearAcceptMessages()
{
    replaceAccept(QByteArray());
    m_rest = QByteArray();
    m_restOffset = 0;
}
