#include "LQSocketMessageQueue.h"

#include "LQSocketMessageParse.h"
#include "Log.h"

bool LQSocketMessageQueue::addSendMessageWithModel(const LQSocketMessagePtr &model)
{
    if (!model) {
        LQLog(QStringLiteral("--->添加发送消息到消息队列失败，messageModel为空"));
        return false;
    }
    m_sendList.push_back(model);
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
    if (m_acceptOffset > 0 && m_acceptOffset >= m_accept.size() / 2) {
        m_accept.remove(0, m_acceptOffset);
        m_acceptOffset = 0;
    }
    m_accept.append(data);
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
    auto model = LQSocketMessageParse::decoderModelWithSocketData(pending.first(length));
    m_acceptOffset += length;
    if (m_acceptOffset == m_accept.size()) {
        m_accept.resize(0);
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
