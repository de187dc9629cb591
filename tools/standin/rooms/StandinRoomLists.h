#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

class StandinApi;
class StandinStreams;
struct StandinHttpRequest;

// The rooms home's lists: "room/type.html" (kinds 1 latest, 2 hot,
// 3 followed, 4 welfare), "room/nearby.html", "sync/radio.html",
// "room/recommend.html" and "room/likes.html", from data/rooms/anchors.json.
// Hot and latest lists are three pages of 60 derived from the seeded rooms.
// Page 1 hands out an opaque data key; a later page without it is refused.
// Live rooms carry their play address ("streamUrl") from StandinStreams.
// The run's own public broadcasts come first in the latest list, and in the
// followed list of those who follow their anchor, while they last.
class StandinRoomLists
{
public:
    static constexpr int kDerivedRooms = 180;

    StandinRoomLists(const QVariantMap &seed, StandinStreams &streams);

    void install(StandinApi &api);

    // Test and demo switches.
    void failOnce(const QString &path) { m_failOnce.insert(path); }
    void setEmptyKind(int kind, bool empty);
    // Until "room/likes.html" follows someone for that user.
    void setFollowsNobody(const QString &uid, bool nobody);
    void setWelfareOpen(bool open) { m_welfareOpen = open; }
    void setRadio(const QVariantList &radio) { m_radio = radio; }
    // The uids of every "room/likes.html" so far, in order.
    const QStringList &liked() const { return m_liked; }
    // Told of every user who asks the rooms home's cycle announcements ("sync/radio.html").
    std::function<void(const QString &uid)> radioAskedHook;

    // The full list of a kind (1 to 5) before paging.
    QVariantList roomsOfKind(int kind) const;
    // The run's broadcasts (as listed rooms, newest first) and who follows which room.
    void setBroadcasts(std::function<QVariantList()> broadcasts,
        std::function<bool(const QString &uid, const QString &roomId)> follows)
    {
        m_broadcasts = std::move(broadcasts);
        m_follows = std::move(follows);
    }

private:
    static QString derivedRoomId(int index);
    QVariantMap typePage(const StandinHttpRequest &request);
    QVariantMap nearbyPage(const StandinHttpRequest &request);
    // Checks the data key of a later page; page 1 gets a new key. Empty: fine.
    QString pageKeyRefusal(int kind, int page, const QString &sentKey, QString &replyKey);
    QVariantMap live(QVariantMap room) const;
    // What uid sees of a kind: the broadcasts that belong there, then the seeded rooms.
    QVariantList roomsFor(int kind, const QString &uid) const;

    QVariantList m_anchors;
    QVariantList m_recommend;
    QVariantList m_radio;
    StandinStreams &m_streams;
    QSet<QString> m_failOnce;
    QSet<int> m_emptyKinds;
    QSet<QString> m_followsNobody;
    QHash<int, QString> m_keys;
    int m_keyCounter = 0;
    bool m_welfareOpen = false;
    QStringList m_liked;
    std::function<QVariantList()> m_broadcasts;
    std::function<bool(const QString &, const QString &)> m_follows;
};
