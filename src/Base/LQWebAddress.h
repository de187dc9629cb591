#pragma once

#include <QString>

// The rules of the in-app web pages: which address is loaded for a page
// (the signed-in user's uid and token go only to the service's own hosts,
// escaped), and which addresses are the client's own links rather than pages.
class LQWebAddress
{
public:
    struct SpecialLink {
        enum class Kind { None, LockWx, Zone, Room, Recharge };
        Kind kind = Kind::None;
        // The user id of a Zone link, the room id of a Room link; empty when
        // the address is not of the form "..._<id>_zone" with no other "_".
        QString id;
    };

    // The page's address (its API host already checked) with white space
    // trimmed and, for the service's own hosts, the signed-in user's uid and
    // token added unless the query holds them already.
    static QString addressToLoad(const QString &webUrlString);
    // What a requested address does, by how its path ends.
    static SpecialLink specialLink(const QString &address);

private:
    static QString withQueryItem(const QString &address, const QString &key, const QString &value);
};
