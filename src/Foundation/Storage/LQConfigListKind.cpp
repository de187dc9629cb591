/*
 * Defines the six configuration lists as data, so code that handles a list can work from an
 * LQConfigListKind without a branch for each one. A kind ties reply members and archive keys to
 * accessors of the shared store, and carries the entry factory, the filter field and the request.
 * Entries from a reply or an archive pass through build(), which turns them into models; the
 * resulting array can then go to a part's setStoreList.
 */
#include "LQConfigListKind.h"

#include "LQBannerDataModel.h"
#include "LQCacheDataShare.h"
#include "LQExpressionDataModel.h"
#include "LQGiftDataModel.h"
#include "LQLevelDataModel.h"
#include "LQMotoringDataModel.h"
#include "LQRechargeDataModel.h"

namespace
{

// Naming the model type in makeModel<T> yields a plain function with the signature that the kind's
// make member holds.
template <class T> LQModelPtr makeModel(const QVariant &entry)
{
    return LQBaseModel::initWithJsonDict<T>(entry);
}

LQCacheDataShare *store()
{
    return LQCacheDataShare::shareStore();
}

// The lambdas capture nothing and call store() each time they run, so a kind that lives for the
// whole run holds no pointer to the store.
#define LQ_STORE_PART(replyKey, archiveKey, list, setter)                                          \
    LQConfigListKind::Part                                                                         \
    {                                                                                              \
        replyKey, archiveKey, []() -> const LQModelArray & { return store()->list(); },            \
            [](const LQModelArray &models) { store()->setter(models); }                            \
    }

} // namespace

LQModelArray LQConfigListKind::build(const QVariantList &entries) const
{
    LQModelArray models;
    for (const QVariant &entry : entries) {
        LQModelPtr model = make(entry);
        // This test must come before the field test, which dereferences the model.
        if (LQBaseModel::isNullWithModel(model))
            continue;
        // With requiredField "lid", an entry whose lid is missing or empty is left out, while the
        // rest keep their order.
        if (!requiredField.isEmpty() && model->valueForKey(requiredField).toString().isEmpty())
            continue;
        models << model;
    }
    return models;
}

const LQConfigListKind &LQConfigListKind::recharge()
{
    // Built on the first call and kept until exit, so callers may hold the reference.
    static const LQConfigListKind kind { "recharge", "rechargeMd5",
        { LQ_STORE_PART(
              "thirdData", "HotRechargeDictArray", rechargeModelArray, setRechargeModelArray),
            LQ_STORE_PART("iosData", "HotAppStoreRechargeDictArray", appStoreModelArray,
                setAppStoreModelArray) },
        makeModel<LQRechargeDataModel>, {}, false, LQCommonHttpRequest::updateRechargeWithSuccess };
    return kind;
}

const LQConfigListKind &LQConfigListKind::gift()
{
    static const LQConfigListKind kind { "gift", "giftMd5",
        { LQ_STORE_PART("data", "HotGiftDictArray", giftModelArray, setGiftModelArray) },
        makeModel<LQGiftDataModel>, {}, false, LQCommonHttpRequest::updateGiftWithSuccess };
    return kind;
}

const LQConfigListKind &LQConfigListKind::motoring()
{
    static const LQConfigListKind kind { "motoring", "motringMd5",
        { LQ_STORE_PART(
            "data", "HotMotoringDictArray", motoringModelArray, setMotoringModelArray) },
        makeModel<LQMotoringDataModel>, {}, false, LQCommonHttpRequest::updateMotoringWithSuccess };
    return kind;
}

const LQConfigListKind &LQConfigListKind::expression()
{
    static const LQConfigListKind kind { "expression", "expressionMd5",
        { LQ_STORE_PART(
            "data", "HotExpressionDictArray", expressionModelArray, setExpressionModelArray) },
        makeModel<LQExpressionDataModel>, {}, false,
        LQCommonHttpRequest::updateExpressionWithSuccess };
    return kind;
}

const LQConfigListKind &LQConfigListKind::level()
{
    static const LQConfigListKind kind { "level", "levelMd5",
        { LQ_STORE_PART("data", "HotLevelDictArray", levelModelArray, setLevelModelArray) },
        makeModel<LQLevelDataModel>, "lid", false, LQCommonHttpRequest::updateLevelWithSuccess,
        "icon" };
    return kind;
}

const LQConfigListKind &LQConfigListKind::banner()
{
    // The true is missingMeansEmpty: a reply without "data" clears the banners, where the other
    // kinds leave it false.
    static const LQConfigListKind kind { "banner", "bannerMd5",
        { LQ_STORE_PART("data", "HotBannerDictArray", bannerModelArray, setBannerModelArray) },
        makeModel<LQBannerDataModel>, "bid", true, LQCommonHttpRequest::updateBannerWithSuccess,
        "imgurl" };
    return kind;
}
