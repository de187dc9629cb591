/*
 * Turns push frames into message models, queues an arrival report for those with a push id, and
 * passes the models on to be written in one call. Reports are queued before the write and do not
 * depend on its result.
 */
#include "LQOfficialCacheOperate.h"

#include "LQDBManager.h"
#include "LQOfficialDBOperate.h"
#include "Log.h"

namespace
{

LQOfficialCacheOperate::ArrivalReporter &reporter()
{
    static LQOfficialCacheOperate::ArrivalReporter instance;
    return instance;
}

} // namespace

// A queued report calls the reporter installed when it runs, not the one present when it was
// queued.
void LQOfficialCacheOperate::setArrivalReporter(ArrivalReporter arrivalReporter)
{
    reporter() = std::move(arrivalReporter);
}

bool LQOfficialCacheOperate::writeDataToOfficialMessageTableWithModelArray(
    const QList<LQPushFrame> &frames, const QString &msgType)
{
    if (frames.isEmpty()) {
        LQLog(QStringLiteral("--->写入多条数据到OfficialMessageTable失败, modelArray为空"));
        return false;
    }
    LQOfficialMessageList models;
    for (const LQPushFrame &frame : frames) {
        auto model = std::make_shared<LQOfficialMessageModel>();
        model->setValueWithDict(frame.body);
        // Fills the same model a second time, so "pushInfo" has the last word on a field that both
        // name.
        model->setValueWithDict(frame.body.value(QStringLiteral("pushInfo")));
        // Set after both fills, so the frame's time and the caller's kind replace what the body
        // said.
        model->pushtime = frame.timeText();
        model->msgtype = msgType;
        // A request: it leaves from the main thread once the batch's write is over.
        if (!model->pushid.isEmpty() && reporter())
            LQDBManager::afterTransaction([pushid = model->pushid] { reporter()(pushid); });
        models << model;
    }
    return LQOfficialDBOperate::writeDataToOfficialMessageTableWithModelArray(models);
}
