/*
 * Sends the daily record unless the stored day is already today's; the day is stored in the
 * success callback alone, so a failure leaves the next call free to send.
 */
#include "LQIntervalTaskHelper.h"

#include "LQLoginHttpRequest.h"
#include "LQTimeHelper.h"
#include "LQUserDefaultsStore.h"
#include "Log.h"

namespace
{

const QString kDateKey = QStringLiteral("EverydayStatLogDateString");

} // namespace

void LQIntervalTaskHelper::doEverydayStatLog()
{
    const QString today = LQTimeHelper::getCurrentDayString();
    if (LQUserDefaultsStore::readUserDefaultsWithKey(kDateKey).toString() == today)
        return;
    LQLoginHttpRequest::doEverydayStatLogWithSuccess(
        [today] {
            // This is the day captured before sending: a reply after midnight does not mark the
            // new day as done.
            LQUserDefaultsStore::addUserDefaultsWithKey(kDateKey, today);
            LQLog(QStringLiteral("--->日常统计日志成功"));
        },
        [](const QString &msg, int) { LQLog(QStringLiteral("--->日常统计日志失败:%1").arg(msg)); });
}
