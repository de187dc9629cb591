#include "LQSocketMessageQueue.h"

#include "LQSocketMessageParse.h"
#include "Log.h"

#include <algorithm>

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
    if (m_acceptOffset == m_accept.size()) {
        // Nothing waits: frames are cut straight out of this read, sharing it.
        m_accept = data;
    } else if (m_acceptOffset == 0) {
        // A long frame still arriving grows in place.
        m_accept.append(data);
    } else {
        // Only what a frame split across reads needs is copied, once.
        QByteArray joined;
        joined.reserve(m_accept.size() - m_acceptOffset + data.size());
        joined.append(pendingBytes());
        joined.append(data);
        m_accept = std::move(joined);
    }
    m_acceptOffset = 0;
    return true;
}

QByteArrayView LQSocketMessageQueue::pendingBytes() const
{
    return QByteArrayView(m_accept).sliced(m_acceptOffset);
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

LQSocketMessagePtr LQSocketMessageQueue::readAcceptMessage()
{
    const QByteArrayView pending = pendingBytes();
    const qint64 length = LQSocketMessageParse::getFirstMessageLengthWithSocketData(pending);
    if (length <= 0)
        return nullptr;
    auto model = LQSocketMessageParse::decoderModelWithSocketData(m_accept, m_acceptOffset, length);
    m_acceptOffset += length;
    if (m_acceptOffset == m_accept.size()) {
        m_accept = QByteArray(); // the frames cut from it keep what they need
        m_acceptOffset = 0;
    }
    if (!model)
        LQLog(QStringLiteral("--->读取Socket接收消息出错，解析消息字典为空"));
    return model;
}

void LQSocketMessageQueue::clearAcceptMessages()
{
    m_accept.clear();
    m_acceptOffset = 0;
}
