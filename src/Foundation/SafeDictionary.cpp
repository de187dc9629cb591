/*
 * Writes into string-keyed maps, turning away invalid values and null keys with a log line each.
 */
#include "SafeDictionary.h"

#include "Log.h"

void SafeDictionary::setObject(QVariantMap &dictionary, const QVariant &value, const QString &key)
{
    // Only a null key is refused: an empty, non-null one is stored, and a key already present gets
    // the new value.
    if (!value.isValid() || key.isNull()) {
        LQLog(QStringLiteral("字典添加值失败，值为空"));
        return;
    }
    dictionary.insert(key, value);
}

QVariantMap SafeDictionary::dictionaryWithObjects(
    std::initializer_list<std::pair<QString, QVariant>> pairs)
{
    QVariantMap out;
    for (const auto &[key, value] : pairs) {
        if (key.isNull() || !value.isValid()) {
            LQLog(QStringLiteral("字面量创建字典中出现空值"));
            continue;
        }
        out.insert(key, value);
    }
    return out;
}
