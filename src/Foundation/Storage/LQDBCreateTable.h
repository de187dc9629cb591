#pragma once

#include <QString>
#include <QStringList>

// Opens the signed-in user's file at login and brings its tables up to date.
class LQDBCreateTable
{
public:
    // Opens "<uid>.sqlite" for the uid of the shared store's verify record.
    static bool createBatabase();
    // What the login's database step did with a file it could not read.
    struct Unreadable {
        QString setAside; // a damaged file was moved here and a new one started
        bool keptInPlace = false; // a sound file this SQLite cannot read stays
    };
    // Opens the file, starts a fresh table registry for this login, creates
    // the login tables and checks the whole file. A no fails the login. A
    // damaged file would fail every later login too: it is set aside and a
    // new one started. A sound one whose schema this SQLite cannot parse
    // holds a history a newer client reads: it stays where it is, untouched
    // and closed, and the step fails.
    static bool createBatabaseTables(Unreadable *unreadable = nullptr);
    // Creates (when missing) and checks one conversation's own table, as files
    // of the earlier layout have them; the client writes a new peer's messages
    // into the shared table instead (LQSingleChatPlace).
    static bool createSingleChatTableWithFid(const QString &fid);
    // The table name of one conversation, empty for a fid that is not a uid.
    static QString singleChatTableName(const QString &fid);
    // The conversations' tables the file holds (of this login or earlier ones).
    static QStringList storedSingleChatTables();
};
