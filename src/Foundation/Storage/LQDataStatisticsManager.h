#pragma once

#include <QString>

// How long the client's key operations take and how they end (broadcast
// start and stop, the hot and latest room lists, login, the two steps of
// registration): one record per finished operation to the operation
// statistics. Records are sent and forgotten; nothing waits for the reply.
class LQDataStatisticsManager
{
public:
    enum OpType : quint64 {
        StartPushLive = 1,
        StopPushLive = 2,
        Login = 3,
        RefreshHotRoomList = 4,
        RefreshNewRoomList = 5,
        RegistSMSVerifyCode = 6,
        RegistSetUserInfo = 7,
    };

    static LQDataStatisticsManager &getInstance();
    // Forgets every running timing (tests).
    static void resetInstance();

    static void startPushLive();
    static void startPushLiveWithSuccess(bool success, int serverCode);
    static void stopPushLive();
    static void stopPushLiveWithSuccess();
    // listType 0 hot, 1 latest; other types are ignored.
    static void startRefreshWithType(quint64 listType);
    static void stopRefreshWithType(quint64 listType, const QString &serverCode);
    static void startLoginWithLoginType(quint64 signType);
    static void loginEndWithServercode(const QString &serverCode);
    static void registWithSMSVerifyCodeWithServerCode(const QString &serverCode);
    static void registSetUserInfoWithServerCode(const QString &serverCode, quint64 signType);

private:
    static void send(OpType type, const QString &serverCode, const QString &ret,
        const QString &costTime, quint64 signType);
    static QString retFor(const QString &serverCode);
    static QString costSince(qint64 startMs);

    qint64 m_timeStampStartPushLive = 0;
    qint64 m_timeStampStopPushLive = 0;
    qint64 m_timeStampStartRefreshHotRoomList = 0;
    qint64 m_timeStampStartRefreshNewRoomList = 0;
    qint64 m_timeStampLogin = 0;
    quint64 m_signType = 0;
};
