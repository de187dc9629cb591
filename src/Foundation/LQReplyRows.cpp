/*
 * Turns the text of a JSON object into a variant map. The array under listKey is cut while it is
 * still JSON, and every other value is converted whole.
 */
#include "LQReplyRows.h"

#include "Log.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <utility>

std::optional<QVariantMap> LQReplyRows::shownReplyOfText(QString json, const QString &listKey)
{
    // The text goes before the parsing and its bytes after it, so that of
    // the three no more than two are held at once.
    QByteArray bytes = std::exchange(json, QString()).toUtf8();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    bytes = QByteArray();
    if (error.error != QJsonParseError::NoError)
        LQLog(QStringLiteral("--->Json字符串转字典失败：%1 (offset %2)")
                  .arg(error.errorString())
                  .arg(error.offset));
    // A parse error leaves a null document, so it ends here after its log line. A valid top-level
    // array also gives nothing, but is not logged.
    if (!doc.isObject())
        return std::nullopt;
    const QJsonObject object = doc.object();
    QVariantMap reply;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (it.key() != listKey || !it->isArray()) {
            reply.insert(it.key(), it->toVariant());
            continue;
        }
        const QJsonArray all = it->toArray();
        QVariantList rows;
        rows.reserve(std::min<qsizetype>(all.size(), kShownRowLimit));
        // Both bounds matter: a list of 1,200 rows gives rows 0 to 999, a list of 3 gives all 3.
        for (qsizetype i = 0; i < all.size() && i < kShownRowLimit; ++i)
            rows.append(all.at(i).toVariant());
        reply.insert(it.key(), rows);
    }
    return reply;
}
