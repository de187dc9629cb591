/*
 * Checks that without a provider the current socket credentials follow the user in the shared
 * store, and go empty once that user is removed.
 */
#include "LQCacheDataShare.h"
#include "LQSocketSession.h"
#include "LQUserVerifyModel.h"

#include "TestSupport.h"

namespace
{

TEST(SocketSession, ReadsTheSignedInUserFromTheSharedStore)
{
    // An empty provider makes current() read the store.
    LQSocketSession::setProvider({});
    auto *store = LQCacheDataShare::shareStore();
    store->setUserVerifyInfo(LQUserVerifyModel::initWithUUID("u", "s", "138", "10001", "tk"));
    EXPECT_EQ(LQSocketSession::current().uid, "10001");
    EXPECT_EQ(LQSocketSession::current().token, "tk");
    EXPECT_FALSE(LQSocketSession::current().deviceId.isEmpty());
    store->setUserVerifyInfo(nullptr);
    EXPECT_TRUE(LQSocketSession::current().uid.isEmpty()) << "signed out: nobody";
}

} // namespace
