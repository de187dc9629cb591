#pragma once

#include "LQVevOzevAnchorModel.h"

#include <QSet>
#include <QString>
#include <QVariantMap>

// The rooms one list shows and the rules by which a reply page joins them:
// de-duplication by room id, blocked and own rooms, live rooms first, and
// when the list may ask for another page. One per list type.
class LQRoomList
{
public:
    // One user's followed rooms (the board pages' table), beside the home's
    // list types of LQHttpParamsModel.
    static constexpr int kUserFollowed = 6;

    struct Rules {
        bool dedupe = true;
        bool dropBlocked = true;
        bool dropOwn = true;
        bool dropNotLive = false;
        bool liveFirst = false;
        // More pages when: this page added a row (0), the list is not empty
        // (1), the page kept at least the reply's page size (2), the reply
        // brought any room (3).
        enum More { AddedRows, ListNotEmpty, FullPage, ReplyNotEmpty } more = AddedRows;
        bool keyFromReply = true;
    };
    static Rules rulesFor(int type);

    // Who is signed in and whom they blocked, as the filters read them.
    struct Viewer {
        QString uid;
        QVariantMap blocked;
    };

    struct Merged {
        LQVevOzevAnchorList added; // the rooms this page added, in list order
        bool more = false;
        bool reorders = false; // rows moved, so the view reloads
    };

    explicit LQRoomList(int type);

    int type() const { return m_type; }
    const Rules &rules() const { return m_rules; }
    const LQVevOzevAnchorList &rooms() const { return m_rooms; }
    // How many of the rows lead as live rooms (live-first lists).
    int liveCount() const { return int(m_onLive.size()); }

    // Page 1 replaces what the list held since its last page 1.
    Merged merge(
        int page, const LQVevOzevAnchorList &reply, int replyPageSize, const Viewer &viewer);
    // Cached rows shown before the server answers: live first, own room out.
    void showCached(const LQVevOzevAnchorList &cached, const Viewer &viewer);
    // A failed request empties the rows; the seen rooms stay.
    void clearRows();

    static bool isLive(const LQVevOzevAnchorModel &room) { return room.haveMC.toInt() == 1; }

private:
    void place(const std::shared_ptr<LQVevOzevAnchorModel> &room);

    int m_type;
    Rules m_rules;
    LQVevOzevAnchorList m_rooms;
    LQVevOzevAnchorList m_onLive;
    LQVevOzevAnchorList m_offLive;
    QSet<QString> m_seen;
};
