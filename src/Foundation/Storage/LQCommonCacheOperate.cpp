/*
 * Answers requests for configuration lists from the nearest level that holds them and keeps the
 * levels in step. The public list getters all go through loadList, which tries the shared store,
 * then the archive, then fromServer; a hit further out is copied inward. A list kind may have
 * several parts, which are answered and replaced together. The refresh compares checksums with the
 * server first, then runs the same getters at level 3 for what changed and at level 1 for the
 * rest, and reports once when the last changed category has settled.
 */
#include "LQCommonCacheOperate.h"

#include "Check.h"
#include "LQCacheDataShare.h"
#include "LQConfigListKind.h"
#include "LQConfigPicturePreload.h"
#include "LQCustomizedInfosStore.h"
#include "LQReplyFields.h"
#include "LQShareTipsModel.h"
#include "LQUserDefaultsStore.h"
#include "Log.h"

namespace
{

using PartLists = QList<LQModelArray>;
using PartsSuccess = std::function<void(const PartLists &)>;

// Marks a failure found here, in a reply that arrived but lacks a list, as opposed to codes handed
// on from the request.
constexpr int kLocalFailure = -1000;
const QString kSplashKey = QStringLiteral("SplashImageUrl");
const QString kRoomTipKey = QStringLiteral("RoomTipMessageString");

// One empty part makes the whole level a miss, so a list that really is empty is looked up further
// out each time.
bool allFilled(const PartLists &lists)
{
    return std::all_of(
        lists.begin(), lists.end(), [](const LQModelArray &list) { return !list.isEmpty(); });
}

void saveChecksums()
{
    LQCustomizedInfosStore::addCommonInfosWithKey(LQCommonCacheOperate::kMd5ArchiveKey,
        LQCacheDataShare::shareStore()->hotDataMD5Model()->getDictionary());
}

// Sets (or, for an empty text, clears) one checksum and archives them all.
void storeChecksum(const QString &field, const QString &checksum)
{
    auto *store = LQCacheDataShare::shareStore();
    // All checksums share one archive entry, so the change is made on the full set; writing the
    // one field alone would lose the others.
    QVariantMap checksums = store->hotDataMD5Model()->getDictionary();
    if (checksum.isEmpty())
        checksums.remove(field); // the next check sends none for this list
    else
        checksums.insert(field, checksum);
    store->setHotDataMD5Model(LQBaseModel::initWithJsonDict<LQHotDataMD5Model>(checksums));
    saveChecksums();
}

// The pictures of the entries kept, into the image cache (later, never waited for).
void preloadPictures(const LQConfigListKind &kind, const PartLists &lists)
{
    if (kind.pictureField.isEmpty())
        return;
    QStringList keys;
    for (const LQModelArray &list : lists)
        for (const LQModelPtr &entry : list)
            keys << entry->valueForKey(kind.pictureField).toString();
    LQConfigPicturePreload::shared().preload(keys);
}

void fromServer(const LQConfigListKind &kind, const PartsSuccess &success,
    const LQCommonCacheOperate::Failure &failure)
{
    // kind is captured by reference and used when the reply comes, so it must outlive the request;
    // the callbacks are captured by copy.
    kind.request(
        [&kind, success, failure](const QVariantMap &reply, int) {
            // All parts are checked before the first is stored, so a reply lacking one part leaves
            // memory, archive and checksum as they were.
            QList<QVariantList> entries;
            for (const auto &part : kind.parts) {
                const QVariant value = reply.value(part.replyKey);
                if (!kind.missingMeansEmpty && value.typeId() != QMetaType::QVariantList) {
                    LQLog(QStringLiteral("--->配置列表%1缺少%2, 不更新")
                              .arg(kind.name, part.replyKey));
                    if (failure)
                        failure(QStringLiteral("没有获取到数据"), kLocalFailure);
                    return;
                }
                // Where missingMeansEmpty is set, an absent part gets here and toList() turns it
                // into an empty list.
                entries << value.toList();
            }
            PartLists lists;
            for (int i = 0; i < kind.parts.size(); ++i) {
                lists << kind.build(entries[i]);
                kind.parts[i].setStoreList(lists.last());
            }
            preloadPictures(kind, lists);
            storeChecksum(kind.md5Field, LQReplyFields::text(reply, kind.md5Field));
            // The archive takes the raw entries, not the built models; loadList passes them
            // through kind.build again when it reads them back.
            for (int i = 0; i < kind.parts.size(); ++i)
                LQCustomizedInfosStore::addCommonInfosWithKey(kind.parts[i].archiveKey, entries[i]);
            if (success)
                success(lists);
        },
        failure);
}

// On a memory or archive hit, success runs before this returns, so callers must be ready for an
// immediate answer. Above level 3 neither callback is called.
void loadList(const LQConfigListKind &kind, quint32 type, const PartsSuccess &success,
    const LQCommonCacheOperate::Failure &failure)
{
    if (type > 3)
        return;
    // The level is where the search starts, and a miss falls through to the next. With type 1 and
    // a two-part kind whose second part is empty in memory, both parts are read from the archive,
    // and if one is empty there too, both come from the server.
    if (type <= 1) {
        PartLists lists;
        for (const auto &part : kind.parts)
            lists << part.storeList();
        if (allFilled(lists)) {
            if (success)
                success(lists);
            return;
        }
    }
    if (type <= 2) {
        PartLists lists;
        for (const auto &part : kind.parts)
            lists << kind.build(
                LQCustomizedInfosStore::readCommonInfosWithKey(part.archiveKey).toList());
        if (allFilled(lists)) {
            // Moves the archived lists into memory, so the next call at level 0 or 1 is answered
            // there.
            for (int i = 0; i < kind.parts.size(); ++i)
                kind.parts[i].setStoreList(lists[i]);
            if (success)
                success(lists);
            return;
        }
    }
    fromServer(kind, success, failure);
}

PartsSuccess single(LQCommonCacheOperate::Lists success)
{
    // An empty callback has to stay empty: wrapped in the lambda it would pass loadList's test for
    // a callback, and calling it would throw std::bad_function_call.
    if (!success)
        return {};
    return [success = std::move(success)](const PartLists &lists) { success(lists.value(0)); };
}

bool truthValue(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    // Numbers and numeric texts count alike: 1 and " 2 " are true, while "0", a missing value and
    // text that is no number, even "true", are false.
    return value.toString().trimmed().toLongLong() != 0;
}

// One run of the refresh: the categories still running and those that failed.
struct RefreshRun {
    QStringList pending;
    QStringList failed;
    int code = 0;
    LQCommonCacheOperate::Finish finish;

    void settle(const QString &category, bool ok)
    {
        // With gift and level pending, the answer for gift leaves level and nothing is reported;
        // the answer for level empties the list and finishIfDone reports.
        pending.removeAll(category);
        if (!ok)
            failed << category;
        finishIfDone();
    }
    void finishIfDone()
    {
        // finish is emptied before it is called, so it runs at most once, even if the last fetch
        // has answered already when the check makes its own closing call.
        if (pending.isEmpty() && finish)
            std::exchange(finish, {})(failed, code);
    }
};

} // namespace

std::shared_ptr<LQHotDataMD5Model> LQCommonCacheOperate::getHotUpdateMd5WithType(quint32 type)
{
    if (type > 3)
        return nullptr;
    auto *store = LQCacheDataShare::shareStore();
    if (type <= 1 && !LQBaseModel::isNullWithModel(store->hotDataMD5Model()))
        return store->hotDataMD5Model();
    // Levels 2 and 3 both read the archive here, as checksums are not fetched from the server on
    // their own. What is found becomes the set in memory.
    auto archived = LQBaseModel::initWithJsonDict<LQHotDataMD5Model>(
        LQCustomizedInfosStore::readCommonInfosWithKey(kMd5ArchiveKey));
    if (LQBaseModel::isNullWithModel(archived))
        return nullptr;
    store->setHotDataMD5Model(archived);
    return archived;
}

void LQCommonCacheOperate::checkHotUpdateDataWithFinishBlock(Finish finish)
{
    LQCommonHttpRequest::checkUpdateMD5WithModel(
        getHotUpdateMd5WithType(1),
        [finish](const QVariantMap &reply, int code) {
            // The callbacks share ownership of the run, which therefore lives until the last fetch
            // has answered.
            auto run = std::make_shared<RefreshRun>(RefreshRun { {}, {}, code, finish });
            const auto settle = [run](const QString &category) {
                // The success half takes any arguments, so it fits the two lists of recharge, the
                // single list of the others and the splash text alike.
                return std::pair { [run, category](auto &&...) { run->settle(category, true); },
                    [run, category](const QString &, int) { run->settle(category, false); } };
            };
            const auto changed
                = [&reply](const QString &category) { return truthValue(reply.value(category)); };
            // Every changed category is pending before any fetch can answer.
            for (const QString category :
                { "recharge", "gift", "expression", "level", "banner", "splash" }) {
                if (changed(category))
                    run->pending << category;
            }
            if (changed("recharge")) {
                auto [ok, fail] = settle("recharge");
                getUpdateRechargeWithType(3, ok, fail);
            } else {
                // Loaded without callbacks and never pending, so an unchanged list that fails to
                // load is not reported among the failed.
                getUpdateRechargeWithType(1, {}, {});
            }
            const QList<std::pair<QString, void (*)(quint32, Lists, Failure)>> lists {
                { "gift", getUpdateGiftWithType }, { "expression", getUpdateExpressionWithType },
                { "level", getUpdateLevelWithType }, { "banner", getUpdateBannerWithType }
            };
            for (const auto &[category, operation] : lists) {
                if (changed(category)) {
                    auto [ok, fail] = settle(category);
                    operation(3, ok, fail);
                } else {
                    operation(1, {}, {});
                }
            }
            // An unchanged splash needs no load, as its key is already in the user defaults.
            if (changed("splash")) {
                auto [ok, fail] = settle("splash");
                getSplashImageUrlWithSuccess(ok, fail);
            }
            // Reports at once when nothing changed, since no fetch will then call settle.
            run->finishIfDone();
        },
        [finish](const QString &, int code) {
            // When the check itself fails, no list is loaded, not even from memory or the archive.
            if (finish)
                finish(std::nullopt, code);
        });
}

void LQCommonCacheOperate::getUpdateRechargeWithType(
    quint32 type, RechargeLists success, Failure failure)
{
    loadList(LQConfigListKind::recharge(), type,
        success ? PartsSuccess(
            [success](const PartLists &lists) { success(lists.value(0), lists.value(1)); })
                : PartsSuccess(),
        failure);
}

void LQCommonCacheOperate::getUpdateGiftWithType(quint32 type, Lists success, Failure failure)
{
    loadList(LQConfigListKind::gift(), type, single(std::move(success)), failure);
}

void LQCommonCacheOperate::getUpdateMotoringWithType(quint32 type, Lists success, Failure failure)
{
    loadList(LQConfigListKind::motoring(), type, single(std::move(success)), failure);
}

void LQCommonCacheOperate::getUpdateExpressionWithType(quint32 type, Lists success, Failure failure)
{
    loadList(LQConfigListKind::expression(), type, single(std::move(success)), failure);
}

void LQCommonCacheOperate::getUpdateLevelWithType(quint32 type, Lists success, Failure failure)
{
    loadList(LQConfigListKind::level(), type, single(std::move(success)), failure);
}

void LQCommonCacheOperate::getUpdateBannerWithType(quint32 type, Lists success, Failure failure)
{
    loadList(LQConfigListKind::banner(), type, single(std::move(success)), failure);
}

void LQCommonCacheOperate::getUpdateRoomTipMessageWithSuccess(ReplySuccess success, Failure failure)
{
    LQCommonHttpRequest::updateRoomTipMessageWithSuccess(
        [success](const QVariantMap &reply, int) {
            const QVariant cue = reply.value("cue");
            if (cue.typeId() == QMetaType::QString && !cue.toString().isEmpty())
                LQUserDefaultsStore::addUserDefaultsWithKey(kRoomTipKey, cue);
            auto *store = LQCacheDataShare::shareStore();
            for (const QVariant &entry : reply.value("liveshare").toList()) {
                const auto tips = LQBaseModel::initWithJsonDict<LQShareTipsModel>(entry);
                // Text that is no number gives 0, so such an entry is skipped along with the
                // unknown kinds.
                const int kind = tips->stype.trimmed().toInt();
                if (kind != 1 && kind != 2)
                    continue;
                if (kind == 1)
                    store->setPusherShareTipsModel(tips);
                else
                    store->setAudienceShareTipsModel(tips);
                // "#face#" stands for each room's own head picture.
                if (tips->img != QLatin1String("#face#"))
                    LQConfigPicturePreload::shared().preload({ tips->img });
            }
            if (!Check::isNullWithDictionary(cue))
                LQUserDefaultsStore::addUserDefaultsWithKey(kRoomTipKey, cue);
            if (success)
                success(reply);
        },
        failure);
}

void LQCommonCacheOperate::getSplashImageUrlWithSuccess(SplashSuccess success, Failure failure)
{
    LQCommonHttpRequest::updateSplashImageUrlWithSuccess(
        [success](const QVariantMap &reply, int) {
            // Without an image the stored key and checksum both stay as they were, and success
            // still runs, with the empty text.
            const QString imgurl = LQReplyFields::text(reply, "imgurl");
            // The checksum goes with the key only, as for the lists.
            if (!imgurl.isEmpty()) {
                LQUserDefaultsStore::addUserDefaultsWithKey(kSplashKey, imgurl);
                storeChecksum("splashMd5", LQReplyFields::text(reply, "splashMd5"));
            }
            if (success)
                success(imgurl);
        },
        [failure](const QString &msg, int code) {
            LQUserDefaultsStore::addUserDefaultsWithKey(kSplashKey, QString(""));
            if (failure)
                failure(msg, code);
        });
}
