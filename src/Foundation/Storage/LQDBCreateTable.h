#pragma once

#include <QStringList>

// Opens the signed-in user's file at login and brings its tables up to date.
class LQDBCreateTable
{
public:
    // Opens "<uid>.sqlite" for the uid of the shared store's verify record.
    static bool createBatabase();
    // Opens the file, starts a fresh table registry for this login, creates
    // the login tables and checks the whole file. A no fails the login. A
    // file SQLite cannot read would fail every later login too: it is set
    // aside (its new path in setAside) and a new one started.
    static bool createBatabaseTables(QString *setAside = nullptr);
    // Creates (when missing) and checks one conversation's own table, as files
    // of the earlier layout have them; the client writes a new peer's messages
    // into the shared table instead (LQSingleChatPlace).
    static bool createSingleChatTableWithFid(const QString &fid);
    // The table name of one conversation, empty for a fid that is not a uid.
    static QString singleChatTableName(const QString &fid);
    // The conversations' tables the file holds (of this login or earlier ones).
    static QStringList storedSingleChatTables();
};
