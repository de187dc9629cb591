// The service restarts under the tour: a room the viewer is in comes back by
// itself (its chat goes on) with its bond, the user's balance comes back as
// it was, and the same account signed in from a second connection signs this
// client out.
#include "LQHttpHelper.h"
#include "LQLiveChatDataSourceHelper.h"
#include "LQLiveChatTableView.h"
#include "LQLiveFunctionView.h"
#include "LQLiveHeaderView.h"
#include "LQLiveHelper.h"
#include "LQLiveMainViewController.h"
#include "LQLoginHttpRequest.h"
#include "LQNotificationObserver.h"
#include "LQServerUrls.h"
#include "LQSocketBarCenter.h"
#include "LQSocketFrameBuilder.h"
#include "LQSocketManager.h"
#include "LQSocketMessageHelper.h"
#include "LQSocketMessageModel.h"
#include "LQSocketMessageParse.h"
#include "LQSocketMessageQueue.h"
#include "LQSocketSession.h"
#include "LQTour.h"
#include "LQTourLook.h"
#include "LQTourStandin.h"
#include "RoomChatModel.h"

#include <QJsonDocument>

#include <cstdio>
#include <memory>
#include <optional>

namespace
{

// Long enough for the client's first reconnections to fail, short for the walk.
constexpr qint64 kServiceDownMs = 3000;
constexpr int kComebackWaitMs = 30000;
constexpr int kChatLineCid = 10023;
const QString kLineAfterComeback = QStringLiteral("主播，刚才卡住了，现在好了~");

QString roomShown()
{
    const auto &screen = LQLiveHelper::getInstance().liveVC;
    return screen ? screen->roomId : QString();
}

bool chatShows(const QString &text)
{
    LQLiveFunctionView *overlay = tourRoomOverlay();
    if (!overlay)
        return false;
    const auto &lines = overlay->chatTableView().dataSourceHelper();
    for (int i = 0; i < lines.numberOfData(); ++i) {
        const RoomChatModelPtr line = lines.modelAtIndex(i);
        if (line && line->msg == text)
            return true;
    }
    return false;
}

// The balances a restart must not touch, as the service tells them.
const char *const kBalanceKeys[] = { "gold", "diamond", "money", "bonds" };

// Watches the room's enter replies from the moment the service went down,
// with the room's bond and the user's balance from before.
struct RoomComeback {
    LQNotificationObserver observer;
    bool entered = false;
    qint64 bondsBefore = -1;
    qint64 bondsAfter = -1;
    std::optional<QVariantMap> balanceBefore;
    std::optional<QVariantMap> balanceAfter;

    void watch()
    {
        entered = false;
        for (const char *name : { "10000", "8888" }) {
            observer.observe(QString::fromLatin1(name), [this](const LQNotification &note) {
                const auto frame = note.objectAs<LQSocketMessagePtr>();
                const QVariantMap body = frame ? frame->getJsonDict() : QVariantMap();
                if (body.value("code").toString() == QLatin1String("1")
                    && body.value("roomId").toString() == roomShown()) {
                    entered = true;
                    bondsAfter = body.value("bonds").toLongLong();
                }
            });
        }
    }
    // The header's bond now, and the user's balance asked of the service.
    void noteBefore()
    {
        LQLiveFunctionView *overlay = tourRoomOverlay();
        bondsBefore
            = overlay ? overlay->liveHeaderView().boundsCountLabel().text().toLongLong() : -1;
        readBalance(balanceBefore);
    }
    void readBalance(std::optional<QVariantMap> &into)
    {
        into.reset();
        LQHttpHelper::postRequestBinaryWithUrl(
            LQServerUrls::api(QStringLiteral("sync/me.html")), {},
            [&into](const QVariantMap &reply, int) {
                QVariantMap balance;
                const QVariantMap user = reply.value("user").toMap();
                for (const char *key : kBalanceKeys)
                    balance.insert(QString::fromLatin1(key), user.value(QString::fromLatin1(key)));
                into = balance;
            },
            [](const QVariantMap &reply, int code) {
                std::fprintf(stderr, "tour: no balance (%d %s)\n", code,
                    qPrintable(reply.value("msg").toString()));
            });
    }
    // The bond may only have grown (the audience gifts on); the balance is the same.
    bool cameBack() const
    {
        if (!balanceBefore || !balanceAfter || bondsBefore < 0)
            return false;
        const bool same = *balanceBefore == *balanceAfter;
        if (!same || bondsAfter < bondsBefore)
            std::fprintf(stderr,
                "tour: after the restart the bond is %lld (was %lld), the "
                "balance %s (was %s)\n",
                bondsAfter, bondsBefore,
                QJsonDocument::fromVariant(*balanceAfter)
                    .toJson(QJsonDocument::Compact)
                    .constData(),
                QJsonDocument::fromVariant(*balanceBefore)
                    .toJson(QJsonDocument::Compact)
                    .constData());
        return same && bondsAfter >= bondsBefore;
    }
};

// The same account on a second device: its own message-socket connection,
// verified with the account's token, as a second sign-in verifies.
class SecondDevice : public LQSocketDelegate
{
public:
    static constexpr const char *kDeviceId = "tour-second-device";

    SecondDevice() { m_manager->setDelegate(this); }

    void signIn()
    {
        LQLoginHttpRequest::getSyncScoketInfosWithSuccess(
            [this](const QString &ip, int port) {
                m_manager->socketConnectWithHost(ip, port, [this](bool connected) {
                    if (connected)
                        verify();
                });
            },
            [](const QString &msg, int code) {
                std::fprintf(
                    stderr, "tour: no message socket address (%d %s)\n", code, qPrintable(msg));
            });
    }
    bool verified() const { return m_verified; }

    // Receipts what it is given, as a client does: nothing is left to come again.
    void socketAcceptMessageWithData(const QByteArray &data, long) override
    {
        m_queue.addAcceptMessageWithData(data);
        while (m_queue.isHaveAcceptMessage()) {
            const LQSocketMessagePtr frame = m_queue.readAcceptMessage();
            const QVariantMap body = frame ? frame->getJsonDict() : QVariantMap();
            if (frame && frame->cid == kVerifyCid)
                m_verified = body.value("code").toString() == QLatin1String("1");
            else if (LQSocketMessageHelper::asksForReceipt(body))
                send(kReceiptCid, { { "msgid", body.value("msgid") } });
        }
    }

private:
    static constexpr qint32 kVerifyCid = 1000;
    static constexpr qint32 kReceiptCid = 1003;

    void verify()
    {
        const LQSocketCredentials who = LQSocketSession::current();
        m_uid = who.uid.toLongLong();
        send(kVerifyCid,
            { { "driverid", kDeviceId }, { "token", who.token }, { "drivertoken", "" },
                { "pid", "2" } });
    }
    void send(qint32 cid, const QVariantMap &body)
    {
        m_manager->sendSocketData(LQSocketMessageParse::encoderDataWithModel(
                                      *LQSocketFrameBuilder::create(cid, m_uid, body, 0)),
            LQSocketManager::kTag);
    }

    std::unique_ptr<LQSocketManager> m_manager = LQSocketManager::socket();
    LQSocketMessageQueue m_queue;
    qint64 m_uid = 0;
    bool m_verified = false;
};

} // namespace

std::vector<LQTour::Step> LQTour::serviceRestartRoomSteps()
{
    auto comeback = std::make_shared<RoomComeback>();
    auto restart = [comeback] {
        comeback->watch();
        tourStandinPost(QStringLiteral("restart.html"), { { "downMs", kServiceDownMs } }, nullptr,
            [](const QVariantMap &reply, int code) {
                std::fprintf(stderr, "tour: the stand-in did not restart (%d %s)\n", code,
                    qPrintable(reply.value("msg").toString()));
            });
    };
    // A member's line, sent once the room is back: only those in the room get it.
    auto lineAfterComeback = [] {
        const QVariantMap member { { "id", "tour-comeback-1" }, { "uid", "90003" }, { "type", "1" },
            { "danmu", "0" }, { "nickname", QStringLiteral("观众3") }, { "face", "face/90003.jpg" },
            { "sex", "1" }, { "level", "6" }, { "lev", "6" }, { "isnew", "0" } };
        LQTour::roomPush(roomShown(), kChatLineCid,
            { { "code", 1 }, { "msg", kLineAfterComeback }, { "msgdata", member } });
    };
    Step step { "room-after-service-restart", [comeback] { comeback->noteBefore(); },
        [] { return chatShows(kLineAfterComeback); } };
    step.phases = {
        { "the balance read", {}, [comeback] { return comeback->balanceBefore.has_value(); } },
        { "the room socket dropped", restart, [] { return !LQSocketBarCenter::isConnected(); } },
        { "the room entered again", {}, [comeback] { return comeback->entered; }, kComebackWaitMs },
        { "the bond and the balance came back",
            [comeback] { comeback->readBalance(comeback->balanceAfter); },
            [comeback] { return comeback->cameBack(); } },
        { "the line sent", lineAfterComeback, {} },
    };
    return { step };
}

LQTour::Step LQTour::secondSignInStep()
{
    auto second = std::make_shared<SecondDevice>();
    Step step { "elsewhere-by-second-sign-in", [second] { second->signIn(); },
        [this] { return shownAlert() != nullptr; } };
    step.phases = { { "the second sign-in", {}, [second] { return second->verified(); } } };
    return step;
}
