#pragma once

#include "LQHotDataMD5Model.h"
#include "LQModelIndex.h"
#include "LQUserInfosModel.h"
#include "LQUserVerifyModel.h"

#include <QVariantMap>

// The shared in-memory store of the signed-in user's data and the
// configuration lists; main thread only. Configuration lists hold records of
// the later features as LQBaseModel; each keeps an index by its id field.
class LQCacheDataShare
{
public:
    static LQCacheDataShare *shareStore();
    // A fresh, empty store (tests).
    static void resetShareStore();
    // Whether the user default "CHECK_STATUS" is a non-zero number.
    static bool isCheckStatus();

    // Never null: an empty record is made when nothing is set.
    std::shared_ptr<LQUserVerifyModel> userVerifyInfo();
    void setUserVerifyInfo(std::shared_ptr<LQUserVerifyModel> info)
    {
        m_userVerifyInfo = std::move(info);
    }
    std::shared_ptr<LQUserInfosModel> userDetailInfo();
    // The session's uid, else the details' (empty when signed out).
    QString signedInUid();
    void setUserDetailInfo(std::shared_ptr<LQUserInfosModel> info)
    {
        m_userDetailInfo = std::move(info);
    }
    std::shared_ptr<LQHotDataMD5Model> hotDataMD5Model();
    void setHotDataMD5Model(std::shared_ptr<LQHotDataMD5Model> model)
    {
        m_hotDataMD5Model = std::move(model);
    }

    // uid -> personal-space record.
    LQModelDict &zoneInfosDict() { return m_zoneInfosDict; }
    void setZoneInfosDict(const LQModelDict &dict) { m_zoneInfosDict = dict; }
    LQModelArray &yaoYouSetArray() { return m_yaoYouSetArray; }
    void setYaoYouSetArray(const LQModelArray &array) { m_yaoYouSetArray = array; }
    // uid -> "": users whose rooms are hidden; kept per user (see clearCacheData).
    QVariantMap &blockedListDict() { return m_blockedListDict; }
    void setBlockedListDict(const QVariantMap &dict) { m_blockedListDict = dict; }

#define LQ_INDEXED_LIST(listName, setterName, dictName, member)                                    \
    const LQModelArray &listName() const                                                           \
    {                                                                                              \
        return member.array();                                                                     \
    }                                                                                              \
    void setterName(const LQModelArray &list)                                                      \
    {                                                                                              \
        member.set(list);                                                                          \
    }                                                                                              \
    const LQModelDict &dictName() const                                                            \
    {                                                                                              \
        return member.dict();                                                                      \
    }                                                                                              \
    const LQModelIndex &listName##Index() const                                                    \
    {                                                                                              \
        return member;                                                                             \
    }

    LQ_INDEXED_LIST(rechargeModelArray, setRechargeModelArray, rechargeModelDict, m_recharge)
    LQ_INDEXED_LIST(
        appStoreModelArray, setAppStoreModelArray, appStoreRechargeModelDict, m_appStore)
    LQ_INDEXED_LIST(giftModelArray, setGiftModelArray, giftModelDict, m_gift)
    LQ_INDEXED_LIST(
        expressionModelArray, setExpressionModelArray, expressionModelDict, m_expression)
    LQ_INDEXED_LIST(motoringModelArray, setMotoringModelArray, motoringModelDict, m_motoring)
    LQ_INDEXED_LIST(levelModelArray, setLevelModelArray, levelModelDict, m_level)
    LQ_INDEXED_LIST(bannerModelArray, setBannerModelArray, bannerModelDict, m_banner)
#undef LQ_INDEXED_LIST

    QString apidns() const
    {
        return m_apidns;
    }
    void setApidns(const QString &apidns)
    {
        m_apidns = apidns;
    }
    LQModelPtr pusherShareTipsModel() const
    {
        return m_pusherShareTipsModel;
    }
    void setPusherShareTipsModel(LQModelPtr model)
    {
        m_pusherShareTipsModel = std::move(model);
    }
    LQModelPtr audienceShareTipsModel() const
    {
        return m_audienceShareTipsModel;
    }
    void setAudienceShareTipsModel(LQModelPtr model)
    {
        m_audienceShareTipsModel = std::move(model);
    }

    // Sign-out: drops what belongs to the user: credentials, details,
    // personal spaces, friend groups and blocked users. Configuration stays.
    void clearCacheData();

private:
    std::shared_ptr<LQUserVerifyModel> m_userVerifyInfo;
    std::shared_ptr<LQUserInfosModel> m_userDetailInfo;
    std::shared_ptr<LQHotDataMD5Model> m_hotDataMD5Model;
    LQModelDict m_zoneInfosDict;
    LQModelArray m_yaoYouSetArray;
    QVariantMap m_blockedListDict;
    LQModelIndex m_recharge { "reid" };
    LQModelIndex m_appStore { "reid" };
    LQModelIndex m_gift { "gid" };
    LQModelIndex m_expression { "epid" };
    LQModelIndex m_motoring { "mid" };
    LQModelIndex m_level { "level" };
    LQModelIndex m_banner { "bid" };
    QString m_apidns;
    LQModelPtr m_pusherShareTipsModel;
    LQModelPtr m_audienceShareTipsModel;
};
