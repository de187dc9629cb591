#pragma once

#include "StandinAccountRoutes.h"
#include "StandinAccountSecurity.h"
#include "StandinActivities.h"
#include "StandinApi.h"
#include "StandinApiSwitch.h"
#include "StandinBoards.h"
#include "StandinChatRoutes.h"
#include "StandinConfigLists.h"
#include "StandinContext.h"
#include "StandinFamilies.h"
#include "StandinFindFriends.h"
#include "StandinFollowedRooms.h"
#include "StandinFriendBook.h"
#include "StandinLiveRooms.h"
#include "StandinPay.h"
#include "StandinRegistration.h"
#include "StandinRoomInvitations.h"
#include "StandinRoomLists.h"
#include "StandinServer.h"
#include "StandinTasks.h"
#include "StandinUsers.h"
#include "StandinZone.h"

class StandinMessageSocketServer;
class StandinRoomSocketServer;

#include "RunLoop.h"

#include <QMap>
#include <QString>

#include <memory>
#include <vector>

// The stand-in service: every server of the run on loopback, sharing one
// context. Tests start it in-process with free ports; lq-standin wraps it.
class StandinService
{
public:
    struct Options {
        QString seedDir = defaultSeedDir();
        StandinReplyEncoder::Encoding encoding = StandinReplyEncoder::Encoding::Plain;
        // Empty: the client's settings ("base64-alphabet", "base64-padding").
        QByteArray alphabet;
        QByteArray padding;
        // Server name -> port; a missing name or 0 takes a free port.
        QMap<QString, quint16> ports;
        // Simulated audience members in the rooms (the demo; off in tests), one
        // acting every audienceEveryMs.
        bool audience = false;
        qint64 audienceEveryMs = 4000;
        // Messages waiting for the seeded users and the push hook (the demo; off in tests).
        bool demoPushes = false;
        // Where the world outlives a restart, one database (empty: nowhere).
        QString stateDir;
        // The key the demo's and tests' control routes ("standin/...") ask
        // for (empty: a new random one).
        QString controlKey;
    };

    explicit StandinService(Options options);
    StandinService();
    ~StandinService();

    static QString defaultSeedDir();

    // Servers added before start() are started with the others.
    void addServer(std::unique_ptr<StandinServer> server);
    bool start(QString *error = nullptr);

    quint16 port(const QString &name) const;
    // "http://127.0.0.1:<port>/"
    QString httpBase() const;
    // {"http": <port>, ...} as JSON, for scripts and the demo.
    bool writePortsFile(const QString &path, QString *error = nullptr) const;

    StandinApi &api() { return m_api; }
    const QString &controlKey() const { return m_api.controlKey(); }
    StandinContext &context() { return m_context; }
    StandinMessageSocketServer &messageSocket() { return *m_messageSocket; }
    StandinRoomSocketServer &roomSocket() { return *m_roomSocket; }
    StandinUsers &users() { return m_users; }
    StandinAccountSecurity &accountSecurity() { return m_accountSecurity; }
    StandinRegistration &registration() { return m_registration; }
    StandinConfigLists &configLists() { return m_configLists; }
    StandinFriendBook &friendBook() { return m_friendBook; }
    StandinFollowedRooms &followedRooms() { return m_followedRooms; }
    StandinRoomLists &roomLists() { return m_roomLists; }
    StandinStreams &streams() { return m_context.streams; }
    StandinLiveRooms &liveRooms() { return m_liveRooms; }
    StandinZone &zone() { return m_zone; }
    // The next "sync/me.html" answers a failure (once).
    void failNextProfileRead() { m_users.failNextProfileRead(); }
    StandinChatRoutes &chat() { return m_chat; }
    StandinFindFriends &findFriends() { return m_findFriends; }
    StandinActivities &activities() { return m_activities; }
    StandinPay &pay() { return m_pay; }
    StandinTasks &tasks() { return m_tasks; }
    StandinBoards &boards() { return m_boards; }
    StandinRoomInvitations &roomInvitations() { return m_roomInvitations; }
    StandinApiSwitch &apiSwitch() { return m_apiSwitch; }

private:
    void keepWorld();
    static constexpr qint64 kKeepEveryMs = 1000;

    Options m_options;
    StandinContext m_context;
    StandinApi m_api;
    StandinUsers m_users;
    StandinAccountSecurity m_accountSecurity;
    StandinRegistration m_registration;
    StandinConfigLists m_configLists;
    StandinFriendBook m_friendBook;
    StandinFollowedRooms m_followedRooms;
    StandinRoomLists m_roomLists;
    StandinLiveRooms m_liveRooms;
    StandinZone m_zone;
    StandinChatRoutes m_chat { m_liveRooms, m_accountSecurity, m_friendBook };
    StandinFindFriends m_findFriends { m_context.seed(QStringLiteral("findfriends/search.json")) };
    StandinActivities m_activities { m_context.seed(QStringLiteral("rooms/activities.json")),
        m_context.seed(QStringLiteral("config/gift.json")) };
    StandinPay m_pay { m_context.seed(QStringLiteral("config/recharge.json")), m_users, m_context };
    StandinTasks m_tasks { m_context.seed(QStringLiteral("tasks.json")), m_users };
    StandinBoards m_boards { m_context };
    StandinRoomInvitations m_roomInvitations;
    StandinFamilies m_families { m_context };
    StandinApiSwitch m_apiSwitch { m_context };
    std::vector<std::unique_ptr<StandinServer>> m_servers;
    StandinMessageSocketServer *m_messageSocket = nullptr;
    StandinRoomSocketServer *m_roomSocket = nullptr;
    platform::TimerHandle m_keepTimer;
};
