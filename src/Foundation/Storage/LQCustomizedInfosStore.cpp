/*
 * Keeps a key-value dictionary in memory and mirrors it to an archive file. The static calls go
 * through shareStore(), which creates the instance and loads the file on first use. Adding or
 * removing a key changes the dictionary first and then writes it out, while reading touches memory
 * only.
 */
#include "LQCustomizedInfosStore.h"

#include "KeyedArchive.h"
#include "Log.h"
#include "Settings.h"

namespace
{

std::unique_ptr<LQCustomizedInfosStore> &customizedInfosInstance()
{
    static std::unique_ptr<LQCustomizedInfosStore> store;
    return store;
}

} // namespace

LQCustomizedInfosStore *LQCustomizedInfosStore::shareStore()
{
    // A reference to the slot itself, so the assignment below fills the shared instance.
    auto &store = customizedInfosInstance();
    if (!store) {
        store = std::make_unique<LQCustomizedInfosStore>();
        store->unarchiveAcountsFile();
    }
    return store.get();
}

void LQCustomizedInfosStore::resetShareStore()
{
    customizedInfosInstance().reset();
}

QString LQCustomizedInfosStore::getAccountFilePath()
{
    // The path is fixed at first use; a data directory changed later takes effect only with a new
    // instance.
    if (m_path.isEmpty())
        m_path = platform::Settings::shared().dataDir() + QStringLiteral("/CommonInfo.arc");
    return m_path;
}

void LQCustomizedInfosStore::unarchiveAcountsFile()
{
    QString error;
    // A failed read, or a root that isn't a dictionary, gives an empty dictionary, and the error
    // text is not passed on.
    const auto root = platform::KeyedArchive::read(getAccountFilePath(), &error);
    m_commonInfosDict
        = root && root->typeId() == QMetaType::QVariantMap ? root->toMap() : QVariantMap();
}

bool LQCustomizedInfosStore::archiveAcountsFile()
{
    QString error;
    if (platform::KeyedArchive::write(getAccountFilePath(), m_commonInfosDict, &error))
        return true;
    LQLog(QStringLiteral("--->写入公共信息归档失败: %1").arg(error));
    return false;
}

void LQCustomizedInfosStore::addCommonInfosWithKey(const QString &key, const QVariant &value)
{
    // An invalid value is refused rather than stored; removing a key is a separate call.
    if (key.isEmpty() || !value.isValid()) {
        LQLog(QStringLiteral("--->添加公共信息到归档失败，key或value为空"));
        return;
    }
    LQCustomizedInfosStore *store = shareStore();
    store->m_commonInfosDict.insert(key, value);
    store->archiveAcountsFile();
}

void LQCustomizedInfosStore::removeCommonInfosWithKey(const QString &key)
{
    if (key.isEmpty()) {
        LQLog(QStringLiteral("--->移除公共信息失败，key值为空"));
        return;
    }
    LQCustomizedInfosStore *store = shareStore();
    store->m_commonInfosDict.remove(key);
    store->archiveAcountsFile();
}

QVariant LQCustomizedInfosStore::readCommonInfosWithKey(const QString &key)
{
    if (key.isEmpty()) {
        LQLog(QStringLiteral("--->获取公共信息失败，key值为空"));
        return {};
    }
    // An unknown key gives an invalid QVariant, the same as an empty key but without the log line.
    return shareStore()->m_commonInfosDict.value(key);
}
