#pragma once

#include "LQSocketDelegate.h"
#include "LQSocketManager.h"
#include "LQSocketVoiceModel.h"

#include "RunLoop.h"

#include <functional>
#include <memory>

// Receives the voice packets of an LQTCPVoiceClient.
class LQTCPVoiceClientDelegate
{
public:
    virtual ~LQTCPVoiceClientDelegate() = default;
    virtual void onCallbackData(const LQSocketVoiceModel &model) { }
};

// A small TCP client for a voice channel: connects at creation, writes voice
// packets while connected (dropping them otherwise) and turns each block of
// bytes read into at most one packet for its delegate.
class LQTCPVoiceClient : public LQSocketDelegate
{
public:
    static constexpr qint64 kConnectCheckMs = 3000;

    LQTCPVoiceClient(
        const QString &host, int port, std::shared_ptr<LQTCPVoiceClientDelegate> delegate);

    void connect();
    void reconnect();
    void monitorSocketStatus(LQSocketManager::StatusBlock block);
    bool isConnected() const { return m_socketManager->isConnected(); }
    void cutOffSocket() { m_socketManager->cutOffSocket(); }
    void sendSocketVoiceWithModel(const LQSocketVoiceModel *model);

    void socketAcceptMessageWithData(const QByteArray &data, long tag) override;

private:
    void checkConnect();

    QString m_ip;
    int m_port = 0;
    std::shared_ptr<LQTCPVoiceClientDelegate> m_delegate;
    std::unique_ptr<LQSocketManager> m_socketManager = LQSocketManager::socket();
    platform::TimerHandle m_check;
};
