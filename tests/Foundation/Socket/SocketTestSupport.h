/*
 * Lets socket tests run the message and bar centres over a fake network with fixed credentials.
 * SetUp installs the credentials before it resets the centres, and TearDown resets them again so
 * that no state passes to the next test. Tests read what the client wrote through sent, build
 * server frames with frameBytes and collect notifications with record.
 */
#pragma once

#include "FakeNetwork.h"
#include "LQNotificationObserver.h"
#include "LQSocketBarCenter.h"
#include "LQSocketMessageCenter.h"
#include "LQSocketMessageParse.h"
#include "LQSocketMessageQueue.h"
#include "LQSocketSession.h"

#include "TestSupport.h"

#include <QJsonDocument>

// A signed-in user, a fake network, fresh centres and the hand clock.
class SocketCentreTest : public lqtest::ClockTest
{
protected:
    void SetUp() override
    {
        ClockTest::SetUp();
        LQSocketSession::setProvider([this] { return who; });
        LQSocketMessageCenter::resetInstance();
        LQSocketBarCenter::resetInstance();
    }
    void TearDown() override
    {
        // Goes first, so that nothing posted during the resets below is recorded.
        observer.removeAll();
        LQSocketMessageCenter::resetInstance();
        LQSocketBarCenter::resetInstance();
        // The provider captured this fixture, so it must not outlive it.
        LQSocketSession::setProvider({});
        ClockTest::TearDown();
    }

    // Frames the client wrote on the newest connection since the last call.
    QList<LQSocketMessagePtr> sent()
    {
        QList<LQSocketMessagePtr> frames;
        if (!net.last())
            return frames;
        LQSocketMessageQueue queue;
        // Taking the bytes out leaves the buffer empty, so the next call gives only newer frames.
        if (!net.last()->written.isEmpty())
            queue.addAcceptMessageWithData(std::exchange(net.last()->written, {}));
        while (queue.isHaveAcceptMessage())
            frames << queue.readAcceptMessage();
        return frames;
    }
    static QList<int> cids(const QList<LQSocketMessagePtr> &frames)
    {
        QList<int> out;
        for (const auto &f : frames)
            out << f->cid;
        return out;
    }
    static QByteArray frameBytes(
        qint32 cid, const QVariantMap &body, qint64 uid = 1, qint32 extend1 = 0)
    {
        const QString json = body.isEmpty()
            ? QString()
            : QString::fromUtf8(QJsonDocument::fromVariant(body).toJson(QJsonDocument::Compact));
        // The length field counts UTF-8 bytes, not characters: a two-character Chinese text adds
        // 6. An empty body gives an empty string and length 0.
        return LQSocketMessageParse::encoderDataWithModel(LQSocketMessageModel(
            "L", "Q", 2, 1, cid, 0, qint32(json.toUtf8().size()), uid, 0, extend1, 382, json));
    }
    // Records every notification posted under the given names.
    void record(const QStringList &names)
    {
        for (const QString &name : names)
            observer.observe(name, [this](const LQNotification &n) { posted << n; });
    }

    LQSocketCredentials who { "3000000000", "tk-secret", "DEVICE-ID", "" };
    FakeNetwork net;
    LQNotificationObserver observer;
    QList<LQNotification> posted;
};
