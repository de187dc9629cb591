/*
 * Times client operations and sends a statistics record as they end. A start method stores the
 * current time in the one shared instance; its matching end method subtracts that from the time
 * now and hands the result to send with the outcome. Starting the same operation again overwrites
 * the earlier stamp. The two registration steps have no start and report a cost of "0".
 */
#include "LQDataStatisticsManager.h"

#include "LQCommonHttpRequest.h"
#include "LQTimeHelper.h"

#include <memory>

namespace
{

std::unique_ptr<LQDataStatisticsManager> &instance()
{
    // Held by pointer so that resetInstance can destroy it; the next getInstance then builds one
    // with every stamp at 0.
    static std::unique_ptr<LQDataStatisticsManager> manager;
    return manager;
}

qint64 now()
{
    return LQTimeHelper::getTimeStampNumber();
}

} // namespace

LQDataStatisticsManager &LQDataStatisticsManager::getInstance()
{
    if (!instance())
        instance() = std::make_unique<LQDataStatisticsManager>();
    return *instance();
}

void LQDataStatisticsManager::resetInstance()
{
    instance().reset();
}

void LQDataStatisticsManager::send(OpType type, const QString &serverCode, const QString &ret,
    const QString &costTime, quint64 signType)
{
    LQCommonHttpRequest::updateCommonStatisticsWithOpType(
        type, serverCode, ret, costTime, signType, QStringLiteral(""), {}, {});
}

QString LQDataStatisticsManager::retFor(const QString &serverCode)
{
    // Text that is not a number converts to 0 and so counts as failure: " 1 " gives "1", while
    // "ok" gives "-1".
    return serverCode.trimmed().toInt() == 1 ? QStringLiteral("1") : QStringLiteral("-1");
}

QString LQDataStatisticsManager::costSince(qint64 startMs)
{
    return QString::number(now() - startMs);
}

void LQDataStatisticsManager::startPushLive()
{
    getInstance().m_timeStampStartPushLive = now();
}

void LQDataStatisticsManager::startPushLiveWithSuccess(bool success, int serverCode)
{
    send(StartPushLive, QString::number(serverCode),
        success ? QStringLiteral("1") : QStringLiteral("-1"),
        costSince(getInstance().m_timeStampStartPushLive), 0);
}

void LQDataStatisticsManager::stopPushLive()
{
    getInstance().m_timeStampStopPushLive = now();
}

void LQDataStatisticsManager::stopPushLiveWithSuccess()
{
    send(StopPushLive, QStringLiteral(""), QStringLiteral("1"),
        costSince(getInstance().m_timeStampStopPushLive), 0);
}

void LQDataStatisticsManager::startRefreshWithType(quint64 listType)
{
    auto &self = getInstance();
    if (listType == 0)
        self.m_timeStampStartRefreshHotRoomList = now();
    else if (listType == 1)
        self.m_timeStampStartRefreshNewRoomList = now();
}

void LQDataStatisticsManager::stopRefreshWithType(quint64 listType, const QString &serverCode)
{
    auto &self = getInstance();
    // Past this point listType is 0 or 1, so the choices below test only for 0.
    if (listType > 1)
        return;
    qint64 &start = listType == 0 ? self.m_timeStampStartRefreshHotRoomList
                                  : self.m_timeStampStartRefreshNewRoomList;
    // A stamp of 0 means this list is not being timed, so a stop without a start sends nothing.
    if (start == 0)
        return;
    // Taken before the reset, since start refers to the stored stamp itself. Started at 1000 and
    // stopped at 1350, the cost is "350".
    const QString cost = costSince(start);
    start = 0;
    send(listType == 0 ? RefreshHotRoomList : RefreshNewRoomList, serverCode, retFor(serverCode),
        cost, 0);
}

void LQDataStatisticsManager::startLoginWithLoginType(quint64 signType)
{
    auto &self = getInstance();
    self.m_timeStampLogin = now();
    // Kept for loginEndWithServercode, which is given only the server's code.
    self.m_signType = signType;
}

void LQDataStatisticsManager::loginEndWithServercode(const QString &serverCode)
{
    const auto &self = getInstance();
    if (self.m_timeStampLogin == 0)
        return;
    send(Login, serverCode, retFor(serverCode), costSince(self.m_timeStampLogin), self.m_signType);
}

void LQDataStatisticsManager::registWithSMSVerifyCodeWithServerCode(const QString &serverCode)
{
    send(RegistSMSVerifyCode, serverCode, retFor(serverCode), QStringLiteral("0"), 0);
}

void LQDataStatisticsManager::registSetUserInfoWithServerCode(
    const QString &serverCode, quint64 signType)
{
    send(RegistSetUserInfo, serverCode, retFor(serverCode), QStringLiteral("0"), signType);
}
