#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QString>
#include <QStringList>

#include <string_view>
#include <vector>

// A chat frame's JSON body read once, without a parsed object: what the push
// filing asks of it and the message row as UTF-8 texts by column, filled as
// LQJsonRecordFill fills a row (the body's "room" first, then the header's
// time, the body, and its "userinfo"). A body it cannot read plainly (not a
// JSON object, a key that is not ASCII, a column holding neither text nor a
// number, a body far larger than a chat message) is left to the parsed
// object: read() answers false.
class LQChatBodyReader
{
public:
    struct Body {
        QString status; // as LQPushFrame::bodyText gives them
        QString touid;
        bool hasUserinfo = false;
    };

    explicit LQChatBodyReader(const QStringList &columns);
    // row: one null text per column, filled where the body sets one; time
    // goes in at timeColumn before the body's own members. The row's texts
    // may lie in the reader's buffer: they last until the next read.
    bool read(QByteArrayView json, const QByteArray &time, qsizetype timeColumn, Body &body,
        QByteArrayList &row) const;

private:
    static constexpr size_t kLongestName = 32;
    // A column by its lower-case name, in a table open-addressed by hash.
    struct Slot {
        qsizetype column = -1; // -1: free
        size_t size = 0;
        char name[kLongestName] = {};
    };

    qsizetype columnOf(std::string_view key) const;

    std::vector<Slot> m_slots; // a power of two, at most a quarter used
    qsizetype m_columns = 0;
};
