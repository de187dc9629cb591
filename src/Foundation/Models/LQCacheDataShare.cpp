/*
 * Keeps one store for the whole process, built on first use, and creates its credentials, profile
 * and checksum records when they are first read. Sign-out empties the per-user fields, while the
 * checksums and indexed lists stay for the next user.
 */
#include "LQCacheDataShare.h"

#include "UserDefaults.h"

namespace
{

std::unique_ptr<LQCacheDataShare> &instance()
{
    static std::unique_ptr<LQCacheDataShare> store = std::make_unique<LQCacheDataShare>();
    return store;
}

template <class T> std::shared_ptr<T> &lazy(std::shared_ptr<T> &field)
{
    if (!field)
        field = std::make_shared<T>();
    return field;
}

} // namespace

LQCacheDataShare *LQCacheDataShare::shareStore()
{
    return instance().get();
}

void LQCacheDataShare::resetShareStore()
{
    // The old store is destroyed here, so a pointer taken earlier from shareStore() must not be
    // used afterwards.
    instance() = std::make_unique<LQCacheDataShare>();
}

bool LQCacheDataShare::isCheckStatus()
{
    return platform::UserDefaults::standard().value("CHECK_STATUS").toInt() != 0;
}

std::shared_ptr<LQUserVerifyModel> LQCacheDataShare::userVerifyInfo()
{
    return lazy(m_userVerifyInfo);
}

std::shared_ptr<LQUserInfosModel> LQCacheDataShare::userDetailInfo()
{
    return lazy(m_userDetailInfo);
}

QString LQCacheDataShare::signedInUid()
{
    const QString uid = userVerifyInfo()->uid;
    return uid.isEmpty() ? userDetailInfo()->uid : uid;
}

std::shared_ptr<LQHotDataMD5Model> LQCacheDataShare::hotDataMD5Model()
{
    return lazy(m_hotDataMD5Model);
}

void LQCacheDataShare::clearCacheData()
{
    // A record already handed out lives on with its holder, and the next getter call makes a new
    // empty one.
    m_userVerifyInfo.reset();
    m_userDetailInfo.reset();
    m_zoneInfosDict.clear();
    m_yaoYouSetArray.clear();
    m_blockedListDict.clear();
}
