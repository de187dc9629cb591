#pragma once

// What the login code needs of the storage and socket layers, in one place.
//
//   install()        once at start-up (running it again changes nothing): the
//                    account requests write the login history and the
//                    remembered accounts, and every frame the message socket
//                    sends or receives is filed into the user's database,
//                    each filed official push reported to the service as arrived.
//   LQDBCreateTable::createBatabaseTables()
//                    at each login, before the socket connects: opens the
//                    signed-in user's file and brings its tables up to date.
//   loadUserLists()  among the post-login tasks: the friend groups and the
//                    friends from the server into the friend tables and
//                    memory, and the followed rooms, page by page.
class LQSessionServices
{
public:
    static void install();
    static void loadUserLists();
};
