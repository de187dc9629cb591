#include "LQSearchDBOperate.h"

#include "LQDBHelper.h"
#include "LQSingleChatPlace.h"
#include "LQSqlIdentifier.h"
#include "LQStorageTables.h"
#include "LQYaoYouDBOperate.h"

namespace
{

template <class M>
QList<std::shared_ptr<M>> modelsOf(const QString &sql, const QVariantList &params)
{
    return LQDBHelper::selectModelsWithSql<M>(sql, params).value_or(QList<std::shared_ptr<M>> {});
}

} // namespace

QString LQSearchDBOperate::likePattern(const QString &keyword)
{
    QString escaped;
    for (const QChar c : keyword) {
        if (c == '\\' || c == '%' || c == '_')
            escaped += '\\';
        escaped += c;
    }
    return '%' + escaped + '%';
}

QList<std::shared_ptr<LQLikeVevOzevModel>> LQSearchDBOperate::searchLikeVevOzevWithKeyword(
    const QString &keyword)
{
    if (keyword.isEmpty())
        return {};
    const QString sql = QStringLiteral("SELECT * FROM [%1] WHERE [roomName] LIKE ? ESCAPE '\\'")
                            .arg(LQStorageTables::kLikeVevOzev);
    return modelsOf<LQLikeVevOzevModel>(sql, { likePattern(keyword) });
}

QList<std::shared_ptr<LQFriendInfosTableModel>> LQSearchDBOperate::searchFriendsWithKeyword(
    const QString &keyword)
{
    if (keyword.isEmpty())
        return {};
    const QString pattern = likePattern(keyword);
    const QString sql = QStringLiteral(
        "SELECT * FROM [%1] WHERE [nickname] LIKE ? ESCAPE '\\' OR [markname] LIKE ? "
        "ESCAPE '\\' OR [uid] LIKE ? ESCAPE '\\'")
                            .arg(LQStorageTables::kFriendInfos);
    auto found = modelsOf<LQFriendInfosTableModel>(sql, { pattern, pattern, pattern });
    found.removeIf([](const auto &model) { return model->uid == LQYaoYouDBOperate::kServiceUid; });
    return found;
}

QList<std::shared_ptr<LQSearchSingleChatModel>>
LQSearchDBOperate::searchSingleChatMessageWithKeyword(const QString &keyword)
{
    if (keyword.isEmpty())
        return {};
    QList<std::shared_ptr<LQSearchSingleChatModel>> hits;
    const auto profiles = LQDBHelper::selectDataWithName(LQStorageTables::kFriendInfos);
    for (const QVariantMap &profile : profiles.value_or(LQRows {})) {
        const QString uid = profile.value(QStringLiteral("uid")).toString();
        if (!LQSqlIdentifier::isDecimalId(uid))
            continue;
        const auto place = LQSingleChatPlace::of(uid);
        if (!place || !place->exists())
            continue; // no conversation with this user yet
        const QString sql = QStringLiteral(
            "SELECT * FROM %1 WHERE %2[content] LIKE ? ESCAPE '\\' ORDER BY [time] ASC")
                                .arg(place->quotedTable(), place->peerAnd());
        const LQRows rows = LQDBHelper::selectDataWithSql(
            sql, place->peerValues() + QVariantList { likePattern(keyword) })
                                .value_or(LQRows {});
        if (rows.isEmpty())
            continue;
        auto hit = LQBaseModel::initWithJsonDict<LQSearchSingleChatModel>(rows.last());
        hit->setValueWithDict(profile);
        hits << hit;
    }
    return hits;
}
