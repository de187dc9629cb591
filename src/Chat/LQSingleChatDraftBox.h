#pragma once

#include <QString>

// The unsent text of each conversation, one dictionary (peer uid to text)
// under "SingleChatDraftBox" in the user defaults. It is the signed-in
// user's: the sign-out removes the key with the rest of the user's data.
class LQSingleChatDraftBox
{
public:
    static inline const QString kKey = QStringLiteral("SingleChatDraftBox");

    static QString draftForUid(const QString &uid);
    // An empty text removes the peer's draft; the last one removes the key.
    static void storeDraft(const QString &uid, const QString &text);
};
